// The shop page: tab pills, item cards with their four state looks, and the quick buy.
#include "app/scene/ShopBuild.h"

#include <string>

#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/ShopLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/economy/QuickShopItem.h"
#include "game/economy/ShopItem.h"
#include "game/economy/ShopManager.h"
#include "game/presentation/Utils.h"

namespace {

using Master::ItemType;
using UiKit::Centered;
using Vantorel::Scripts::CurrencyType;

// Indexed by ItemType cast to int, so the order must match that enum. The same index picks the
// prices and levels in the tuning and the entries of Tabs, TabButtons and Items.
const char* const TabNames[] = {"OUTFIT", "HAT", "COLOUR", "ROCKET"};
const Engine::Color CardFace = Engine::Color::Hex(0x3A2A8C);
const Engine::Color TabIdle = SceneLook::PanelDark;

// BuildTab sets cards 330 apart across and 420 down, so this size leaves gaps of 30 and 40. A
// larger card needs a wider grid there.
constexpr float CardWidth = 300, CardHeight = 380;

// A card that cannot be pressed is dimmed, yet stays opaque so the board never shows through.
constexpr Engine::Button::Tints CardTints{.disabled = {0.62f, 0.62f, 0.7f, 1}};

// On a card's selected look: the card worn cannot be pressed, yet shows in full while selected.
class WornCardTint : public Engine::Behaviour<WornCardTint> {
public:
    /// Authored: the card's button.
    Engine::Button* _card = nullptr;

    // The component sits on the "Selected" look, so showing or hiding that look is what switches
    // the tints, and no other code has to tell the button.
    void OnEnable() override {
        if (_card) _card->SetStateTints({.disabled = Engine::Color::White()});
    }
    void OnDisable() override {
        if (_card) _card->SetStateTints(CardTints);
    }
    // Without this, the look on a cloned card would go on tinting the button of the card it was
    // cloned from.
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(_card); }
};

std::string_view CurrencyPicture(CurrencyType currency) {
    return currency == CurrencyType::Diamonds ? SceneLook::DiamondPicture : SceneLook::CoinPicture;
}

// A padlock: a ring over a body, centred at (x, y).
void Padlock(Engine::Node& parent, float x, float y, float size) {
    // The ring is a disc with a smaller disc in the backing colour laid over it, and the body then
    // covers its lower part, so the three must be made in this order. At size 90 the discs are
    // 55.8 and 32.4 across, leaving a ring 11.7 thick.
    UiKit::Disc(parent, "Shackle", Centered(x, y + size * 0.32f, size * 0.62f, size * 0.62f), SceneLook::SoftInk,
                Engine::Shade::Flat);
    UiKit::Disc(parent, "Hole", Centered(x, y + size * 0.32f, size * 0.36f, size * 0.36f), SceneLook::Off,
                Engine::Shade::Flat);
    UiKit::Panel(parent, "Body", Centered(x, y - size * 0.12f, size * 0.8f, size * 0.56f), SceneLook::SoftInk,
                 size * 0.1f, Engine::Shade::Flat);
}

// The four state looks of a card, children 0 to 3 in `ItemState` order, along its bottom.
Engine::Node& StateLooks(Engine::Node& card, Engine::Button& button, int level, CurrencyType currency) {
    Engine::Node& states = UiKit::Group(card, "States", UiKit::Fill());
    // Measured from the card's centre: -190 + 52 = -138, the line shared by the level, price,
    // OWNED and ON.
    const float y = -CardHeight * 0.5f + 52;
    // Locked: the card greyed, a padlock over the picture and the opening level.
    Engine::Node& locked = UiKit::Group(states, "Locked", UiKit::Fill());
    UiKit::Panel(locked, "Grey", UiKit::Fill(), Engine::Color{0.16f, 0.15f, 0.24f, 0.72f}, 28, Engine::Shade::Flat);
    Padlock(locked, 0, 70, 90);
    // Levels are counted from 0 in the tuning and from 1 on screen: 0 reads "Lvl. 1".
    UiKit::Label(locked, "Level", Centered(0, y, 260, 50), "Lvl. " + std::to_string(level + 1),
                 {.Size = 36, .Color = SceneLook::SoftInk});
    // Available: the price with its currency (the first label is the price).
    Engine::Node& available = UiKit::Group(states, "Available", UiKit::Fill());
    UiKit::Panel(available, "Pill", Centered(0, y, 200, 60), SceneLook::Pill, 30, Engine::Shade::Flat);
    // Made empty, as no price is written here; the amounts go to the tab's ShopManager as
    // `_costs`.
    UiKit::Label(available, "Price", Centered(42, y, 120, 56), "",
                 {.Size = 38, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Left});
    UiKit::Picture(available, "Currency", Centered(-50, y, 46, 46), CurrencyPicture(currency));
    // Open: owned.
    Engine::Node& open = UiKit::Group(states, "Open", UiKit::Fill());
    UiKit::Label(open, "Owned", Centered(0, y, 260, 56), "OWNED", {.Size = 36, .Color = SceneLook::Green});
    // Selected: a gold frame and ON.
    Engine::Node& selected = UiKit::Group(states, "Selected", UiKit::Fill());
    // The face is fully clear, so only its outline shows, 4 units outside the card on each side.
    Engine::Image& frame = UiKit::Panel(selected, "Frame", Centered(0, 0, CardWidth + 8, CardHeight + 8),
                                        Engine::Color{0, 0, 0, 0}, 32, Engine::Shade::Flat);
    UiKit::AddOutline(frame.GetNode(), SceneLook::Gold, 8);
    UiKit::Panel(selected, "Pill", Centered(0, y, 130, 60), SceneLook::Gold, 30);
    UiKit::Label(selected, "On", Centered(0, y, 130, 56), "ON",
                 {.Size = 38, .Color = SceneLook::PanelDark, .Outline = 0});
    selected.AddComponentWith<WornCardTint>([&](WornCardTint& t) { t._card = &button; });
    return states;
}

// Builds one tab: a grid of cards, each with its ShopItem, then the ShopManager that holds the
// prices, levels and currency for them. The kind's row of levels in the tuning must have at least
// ItemsPerKind entries, as it is indexed for each card.
void BuildTab(ShopPageParts& parts, Engine::Node& tabs, ItemType kind, const GameTuning& tuning) {
    const int k = static_cast<int>(kind);
    // Rockets are the one kind sold for diamonds. The same value picks the icon on the price pill
    // and the currency of the manager, so the two agree.
    const CurrencyType currency = kind == ItemType::Rocket ? CurrencyType::Diamonds : CurrencyType::Coins;
    const std::vector<int>& prices = tuning.ShopPrices[static_cast<size_t>(k)];
    const std::vector<int>& levels = tuning.ShopLevels[static_cast<size_t>(k)];
    Engine::Node& tab = UiKit::Group(tabs, TabNames[k], UiKit::Fill());
    for (int i = 0; i < ShopLook::ItemsPerKind; ++i) {
        const float x = -330.0f + 330.0f * static_cast<float>(i % 3);
        // Three cards a row, filled from the top left. Item 4 is column 1 of row 1: x = 0, y = 250
        // - 420 = -170.
        const float y = 250.0f - 420.0f * static_cast<float>(i / 3);
        UiKit::ButtonParts card = UiKit::MakeButton(tab, ShopLook::ItemName(kind, i),
                                                    Centered(x, y, CardWidth, CardHeight), CardFace, "", 0, 28);
        card.Button->SetStateTints(CardTints);
        Engine::Node& node = card.Face->GetNode();
        node.AddComponent<Engine::CanvasGroup>();
        Engine::Image& icon = UiKit::Picture(node, "Icon", Centered(0, 60, 190, 190), ShopLook::IconPicture(kind, i));
        UiKit::Label(node, "Name", Centered(0, -66, 280, 48), ShopLook::ItemName(kind, i), {.Size = 34});
        Engine::Node& states = StateLooks(node, *card.Button, levels[static_cast<size_t>(i)], currency);
        auto* item = node.AddComponentWith<Master::ShopItem>([&](Master::ShopItem& s) {
            s._itemType = kind;
            s._icon = &icon;
            s._states = &states;
        });
        card.Button->OnClick().AddListener(item, &Master::ShopItem::Select);
        parts.Items[static_cast<size_t>(k)].push_back(item);
    }
    // After the items, so it finds them all when it wakes.
    parts.Tabs[static_cast<size_t>(k)] = tab.AddComponentWith<Master::ShopManager>([&](Master::ShopManager& m) {
        // Pushed in the order the cards were made, so that icon i, cost i and level i all belong
        // to card i.
        for (int i = 0; i < ShopLook::ItemsPerKind; ++i) m._icons.push_back(ShopLook::IconPicture(kind, i));
        m._costs = prices;
        m._levels = levels;
        m._currency = currency;
        m._itemSound = {.Haptic = Engine::HapticPreset::Success, .Clip = GameSounds::Get().Coin, .Volume = 0.7f};
    });
}

// The shown tab's items look at the balance again (a quick buy, a level since they were set up).
void RefreshShownTab(const ShopPageParts& parts) {
    // The test covers the parents too: while the page or anything above it is hidden, no item is
    // refreshed.
    for (int k = 0; k < 4; ++k)
        if (parts.Tabs[static_cast<size_t>(k)]->GetNode().ActiveInHierarchy())
            for (Master::ShopItem* item : parts.Items[static_cast<size_t>(k)]) item->UpdateSelection();
}

// Shows tab index alone and lights its pill.
void ShowTab(const ShopPageParts& parts, int index) {
    for (int k = 0; k < 4; ++k) {
        parts.Tabs[static_cast<size_t>(k)]->GetNode().SetActive(k == index);
        if (auto* face = parts.TabButtons[static_cast<size_t>(k)]->GetComponent<Engine::Image>())
            face->SetColor(k == index ? SceneLook::Gold : TabIdle);
    }
    // Has to follow the switching above, because the refresh skips tabs that are not active.
    RefreshShownTab(parts);
}

// Builds the card that trades diamonds for coins. A press goes through CanBuy to Buy, and the
// coins are paid by a listener on `_onBuy`, not by the button. Call it once the tabs are built,
// since it copies parts for the refresh after a purchase.
void BuildQuickBuy(ShopPageParts& parts, Engine::Node& page, const GameTuning& tuning) {
    Engine::Node& card = UiKit::Panel(page, "QuickBuy", Centered(0, -560, 960, 150), CardFace, 30).GetNode();
    UiKit::Picture(card, "Diamond", Centered(-400, 0, 70, 70), SceneLook::DiamondPicture);
    UiKit::Label(card, "Diamonds", Centered(-300, 0, 110, 60), std::to_string(tuning.QuickBuyDiamonds),
                 {.Size = 46, .Align = Engine::TextAlign::Left});
    UiKit::Label(card, "For", Centered(-170, 0, 80, 60), "\u2192", {.Size = 50, .Bold = false});
    UiKit::Picture(card, "Coin", Centered(-90, 0, 70, 70), SceneLook::CoinPicture);
    UiKit::Label(card, "Coins", Centered(20, 0, 160, 60), "+" + std::to_string(tuning.QuickBuyCoins),
                 {.Size = 46, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Left});
    UiKit::ButtonParts buy = UiKit::MakeButton(card, "Buy", Centered(320, 0, 240, 110), SceneLook::Green, "BUY", 44);
    Engine::Text& cost = UiKit::Label(card, "Cost", Centered(-300, -200, 10, 10), "", {.Size = 1});
    // The card already shows the amount in its "Diamonds" label, so the text given to
    // QuickShopItem as its cost is kept hidden.
    cost.GetNode().SetActive(false);
    // Copied to a local so that the listener below holds its own value and no reference to the
    // tuning, which may be gone by the time of a purchase.
    const int coins = tuning.QuickBuyCoins;
    auto* quick = card.AddComponentWith<Master::QuickShopItem>([&](Master::QuickShopItem& q) {
        q._cost = tuning.QuickBuyDiamonds;
        q._currency = CurrencyType::Diamonds;
        q._costText = &cost;
        q._buySound = {.Haptic = Engine::HapticPreset::Success, .Clip = GameSounds::Get().Coin, .Volume = 0.7f};
    });
    quick->_onEnabled.AddListener(buy.Button, [](Engine::Button* b) { b->SetInteractable(true); });
    quick->_onDisabled.AddListener(buy.Button, [](Engine::Button* b) { b->SetInteractable(false); });
    quick->_onBuy.AddListener(quick, [coins](Master::QuickShopItem*) {
        // With no GameData instance no coins are added.
        if (auto* data = Vantorel::Scripts::GameData::Instance) data->AddCoins(coins);
    });
    // The button's own switch follows the balance; the press checks it once more.
    buy.Button->OnClick().AddListener(quick, [](Master::QuickShopItem* q) {
        if (q->CanBuy()) q->Buy();
    });
    // Added after the listener that pays the coins, so that with listeners called in the order
    // they were added, the cards are checked against the new balance. The captured copy of parts
    // lacks the quick buy fields set below, which the refresh doesn't read.
    quick->_onBuy.AddListener(quick, [parts](Master::QuickShopItem*) { RefreshShownTab(parts); });
    parts.QuickBuy = quick;
    parts.QuickBuyButton = buy.Button;
}

} // namespace

// Registers the pictures, then builds the tabs, their pills and the quick buy under parent. The
// returned parts are plain pointers to what was built, and the listeners keep copies of their own,
// so changing the returned struct doesn't affect them.
ShopPageParts BuildShopPage(Engine::Node& parent, const GameTuning& tuning) {
    ShopLook::RegisterPictures();
    SceneLook::RegisterPictures();
    ShopPageParts parts;
    Engine::Node& page = UiKit::Group(parent, "ShopPage", UiKit::Fill());
    parts.Page = &page;
    UiKit::Label(page, "Title", Centered(0, 660, 600, 80), "SHOP", {.Size = 64});
    Engine::Node& tabs = UiKit::Group(page, "Tabs", Centered(0, -40, 1080, 1000));
    for (int k = 0; k < 4; ++k) {
        UiKit::ButtonParts pill = UiKit::MakeButton(page, std::string(TabNames[k]) + "Tab",
                                                    Centered(-375.0f + 250.0f * static_cast<float>(k), 555, 236, 96),
                                                    TabIdle, TabNames[k], 38, 48);
        parts.TabButtons[static_cast<size_t>(k)] = pill.Button;
        BuildTab(parts, tabs, static_cast<ItemType>(k), tuning);
    }
    // A loop of its own, because each listener copies parts as it is at that moment. Connected
    // inside the loop above, the first pill would hold a copy without the later tabs, and ShowTab
    // goes through all four.
    for (int k = 0; k < 4; ++k)
        parts.TabButtons[static_cast<size_t>(k)]->OnClick().AddListener([parts, k] { ShowTab(parts, k); });
    // Leaves the first tab as the only active one and lights its pill. It too needs all four tabs
    // and pills in place.
    ShowTab(parts, 0);
    BuildQuickBuy(parts, page, tuning);
    return parts;
}
