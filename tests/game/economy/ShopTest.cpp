/*
 * Checks buying and selecting in the shop tabs, the one-press quick buy and the skin a character
 * wears. Each fixture assembles a small scene in its Build method, so tests store their coins,
 * level and selections in Settings first and press items afterwards. A purchase or selection is
 * then followed through the stored keys, the balance in GameData, the state and look of the items,
 * and the haptics that tell which sound was played. The same stored selection is what the skin
 * tests read back as outfit and colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/economy/QuickShopItem.h"
#include "game/economy/ShopItem.h"
#include "game/economy/ShopManager.h"
#include "game/economy/SkinManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Audio.h"
#include "tests/support/GameTestEnvironment.h"

using Engine::Settings;
using Master::ItemState;
using Master::ItemType;
using Master::QuickShopItem;
using Master::ShopItem;
using Master::ShopManager;
using Vantorel::Scripts::CurrencyType;
using Vantorel::Scripts::GameData;
using Vantorel::Scripts::SkinManager;

namespace {

// The three presets differ so that a recorded haptic tells which sound played: a button press, a
// purchase from a tab or a quick buy.
constexpr Engine::HapticPreset ButtonHaptic = Engine::HapticPreset::Selection;
constexpr Engine::HapticPreset ItemHaptic = Engine::HapticPreset::Success;
constexpr Engine::HapticPreset QuickHaptic = Engine::HapticPreset::RigidImpact;

// The tab every test uses: six items, two of them free, two opened only at level 5.
const std::vector<int> Costs{0, 40, 50, 0, 120, 200};
const std::vector<int> Levels{0, 0, 0, 0, 5, 5};

// A scene with the player data, the audio (its button sound vibrates with `ButtonHaptic`) and
// one shop tab of a kind, built after the test has stored what it needs.
class ShopTest : public testing::Test {
protected:
    // costs and levels replace the default lists item by item. Settings must be filled before the
    // call, and a second call makes a new scene from what is stored by then.
    void Build(ItemType kind, CurrencyType currency = CurrencyType::Coins, std::vector<int> costs = Costs,
               std::vector<int> levels = Levels) {
        scene = std::make_unique<Engine::Scene>("Shop", [=, this](Engine::Scene& s) {
            s.CreateNode("Data").AddComponent<GameData>();
            s.CreateNode("Audio").AddComponentWith<Master::Audio>(
                [](Master::Audio& a) { a._buttonSound = {.Haptic = ButtonHaptic, .Volume = 1}; });
            Engine::Node& tab = s.CreateNode("Tab");
            // A rebuild would otherwise leave pointers into the previous scene at the front of the
            // list.
            items.clear();
            // The count comes from Costs and not from the costs parameter, so lists passed in keep
            // the same six entries.
            for (size_t i = 0; i < Costs.size(); ++i) {
                Engine::Node& node = s.CreateNode("Item" + std::to_string(i), &tab);
                node.AddComponent<Engine::CanvasGroup>();
                Engine::Node& states = s.CreateNode("States", &node);
                // The order has to follow the values of ItemState, because ShownLook returns a
                // child's position and tests compare it with the state's number.
                for (const char* look : {"Locked", "Available", "Open", "Selected"}) {
                    Engine::Node& n = s.CreateNode(look, &states);
                    if (std::string(look) == "Available") s.CreateNode("Price", &n).AddComponent<Engine::Text>();
                }
                auto* icon = s.CreateNode("Icon", &node).AddComponent<Engine::Image>();
                items.push_back(node.AddComponentWith<ShopItem>([&](ShopItem& item) {
                    item._itemType = kind;
                    item._icon = icon;
                    item._states = &states;
                }));
            }
            // One spare item beyond the icons: the tab hides it.
            spare = &s.CreateNode("Spare", &tab);
            spare->AddComponent<ShopItem>();
            shop = tab.AddComponentWith<ShopManager>([&](ShopManager& m) {
                for (size_t i = 0; i < Costs.size(); ++i) m._icons.push_back("Icon" + std::to_string(i));
                m._costs = costs;
                m._levels = levels;
                m._currency = currency;
                m._itemSound = {.Haptic = ItemHaptic, .Volume = 1};
            });
        });
        scene->Build();
        scene->Tick(0.02f);
    }

    int Count(Engine::HapticPreset preset) const {
        int n = 0;
        for (auto h : env.Sound().Haptics) n += h == preset ? 1 : 0;
        return n;
    }
    static bool Interactable(const ShopItem* item) { return item->GetComponent<Engine::CanvasGroup>()->Interactable(); }
    // The Available look is hidden on items in another state, and their price is read too, so the
    // search has to include inactive nodes.
    static std::string Price(const ShopItem* item) {
        return item->GetState(ItemState::Available)->GetComponentInChildren<Engine::Text>(true)->GetText();
    }
    // The only visible state look of item.
    static int ShownLook(const ShopItem* item) {
        // -1 stands for no visible look and 99 for more than one; neither equals a state from 0 to
        // 3, so both make a comparison fail.
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (item->_states->Child(i)->ActiveSelf()) shown = shown == -1 ? i : 99;
        return shown;
    }

    // Declared before scene, so it is destroyed after it and outlives the components.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    std::vector<ShopItem*> items;
    Engine::Node* spare = nullptr;
    ShopManager* shop = nullptr;
};

// Runs once per item kind, since each kind keeps its selection and its owned items under its own
// name.
class ShopFirstStart : public ShopTest, public testing::WithParamInterface<ItemType> {};

// Level 2 locks items 4 and 5, which need level 5, whatever the balance. Among the rest a cost of
// 0 means owned, and a priced item is Available even when the coins fall short; only its button
// shows the difference.
TEST_P(ShopFirstStart, ItemZeroSelectedFreeItemsUnlockedOthersByLevel) {
    const ItemType kind = GetParam();
    const std::string name(Master::ItemTypeName(kind));
    Settings::SetInt("Level", 2);
    Settings::SetInt("Coins", 45);
    Build(kind);

    const ItemState expected[] = {ItemState::Selected, ItemState::Available, ItemState::Available,
                                  ItemState::Open,     ItemState::Locked,    ItemState::Locked};
    const bool pressable[] = {false, true, false, true, false, false};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(items[i]->_index, static_cast<int>(i));
        EXPECT_EQ(items[i]->_state, expected[i]);
        EXPECT_EQ(ShownLook(items[i]), static_cast<int>(expected[i]));
        EXPECT_EQ(Interactable(items[i]), pressable[i]) << "40 is covered by 45 coins, 50 is not";
        EXPECT_EQ(Price(items[i]), std::to_string(Costs[i]));
        EXPECT_EQ(items[i]->_icon->Picture(), "Icon" + std::to_string(i));
        // Free items get their ownership key during the first build: of the six, only 0 and 3.
        EXPECT_EQ(Settings::HasKey(name + std::to_string(i)), Costs[i] == 0);
    }
    EXPECT_EQ(Settings::GetInt(name, -1), 0) << "the default selection is stored again";
    EXPECT_FALSE(spare->ActiveSelf()) << "the tab shows as many items as it has icons";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShopFirstStart,
                         testing::Values(ItemType::Outfit, ItemType::Hat, ItemType::Color, ItemType::Rocket),
                         [](const auto& info) { return std::string(Master::ItemTypeName(info.param)); });

TEST_F(ShopTest, BuyingHatTwoStoresItPaysLogsAndSelectsIt) {
    Settings::SetInt("Coins", 120);
    Build(ItemType::Hat);
    Engine::LogCapture log;
    items[2]->Select();

    EXPECT_TRUE(Settings::HasKey("Hat2"));
    // The key's presence marks the hat as owned; the -1 default separates a stored 0 from a
    // missing key.
    EXPECT_EQ(Settings::GetInt("Hat2", -1), 0);
    EXPECT_EQ(GameData::Coins(), 70);
    EXPECT_TRUE(log.Contains("Buy 50 Coins"));
    EXPECT_EQ(Settings::GetInt("Hat", -1), 2);
    EXPECT_EQ(items[2]->_state, ItemState::Selected);
    EXPECT_EQ(items[2]->_cost, 0);
    EXPECT_EQ(items[0]->_state, ItemState::Open) << "the free hat was owned";
    EXPECT_EQ(Count(ItemHaptic), 1);
    EXPECT_EQ(Count(ButtonHaptic), 1);
    EXPECT_FALSE(Interactable(items[2]));
    EXPECT_TRUE(Interactable(items[0]));
}

// Item 3 is free, so Build has already stored it as owned and the press takes the selection path
// alone: one button haptic, no item haptic and no log line.
TEST_F(ShopTest, PressingAnOwnedItemSelectsItWithoutPayment) {
    Settings::SetInt("Coins", 120);
    Build(ItemType::Outfit);
    Engine::LogCapture log;
    items[3]->Select();

    EXPECT_EQ(GameData::Coins(), 120);
    EXPECT_EQ(Count(ItemHaptic), 0);
    EXPECT_EQ(Count(ButtonHaptic), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Master::GameManager::GetItem(ItemType::Outfit), 3);
    EXPECT_EQ(items[3]->_state, ItemState::Selected);
    EXPECT_EQ(items[0]->_state, ItemState::Open);
}

// Presses that must change nothing: a locked item, the selected one, and an available one the
// balance no longer covers (the coins fell after the tab refreshed).
struct IdlePress {
    const char* name;
    int item;
    // Two balances separate what the tab saw when it was built from what Select finds when
    // pressed.
    int coinsAtBuild;
    int coinsAtPress;
};

class ShopIdlePress : public ShopTest, public testing::WithParamInterface<IdlePress> {};

TEST_P(ShopIdlePress, TakesNothingAndSelectsNothing) {
    const IdlePress& c = GetParam();
    Settings::SetInt("Coins", c.coinsAtBuild);
    Build(ItemType::Color);
    // The difference is 0 in two cases; for 60 and 20 it takes 40 coins, leaving less than the
    // price of 50.
    GameData::Instance->AddCoins(c.coinsAtPress - c.coinsAtBuild);
    items[static_cast<size_t>(c.item)]->Select();

    EXPECT_EQ(GameData::Coins(), c.coinsAtPress);
    EXPECT_FALSE(Settings::HasKey("Color" + std::to_string(c.item)));
    EXPECT_EQ(Master::GameManager::GetItem(ItemType::Color), 0);
    EXPECT_EQ(items[0]->_state, ItemState::Selected);
    EXPECT_EQ(Count(ButtonHaptic) + Count(ItemHaptic), 0);
    EXPECT_EQ(items[static_cast<size_t>(c.item)]->_cost, Costs[static_cast<size_t>(c.item)]);
    EXPECT_FALSE(Interactable(items[static_cast<size_t>(c.item)]));
}

// Item 4 costs 120 and 500 coins would pay for it, so its level is the only obstacle; item 2
// passes the level and fails on its price.
INSTANTIATE_TEST_SUITE_P(Cases, ShopIdlePress,
                         testing::Values(IdlePress{"Locked", 4, 500, 500}, IdlePress{"Unaffordable", 2, 30, 30},
                                         IdlePress{"BalanceFellSince", 2, 60, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ItemsPayInTheTabsCurrency) {
    Settings::SetInt("Coins", 500);
    Settings::SetInt("Diamonds", 60);
    // The coins would cover the price as well, so an untouched 500 proves the currency was chosen
    // by the tab: 60 - 50 = 10 diamonds remain.
    Build(ItemType::Rocket, CurrencyType::Diamonds);
    Engine::LogCapture log;
    items[2]->Select();
    EXPECT_EQ(GameData::Diamonds(), 10);
    EXPECT_EQ(GameData::Coins(), 500);
    EXPECT_TRUE(log.Contains("Buy 50 Diamonds"));
}

TEST_F(ShopTest, SelectionSurvivesARebuild) {
    Settings::SetInt("Coins", 100);
    Build(ItemType::Hat);
    items[1]->Select();
    // Settings outlive the scene, while items now holds the new components. Ownership comes from
    // the stored key, not from a cost of 0: a purchase zeroes _cost, the rebuild sets 40 again,
    // and the item still counts as bought.
    Build(ItemType::Hat);
    EXPECT_EQ(items[1]->_state, ItemState::Selected);
    EXPECT_EQ(items[0]->_state, ItemState::Open);
    EXPECT_EQ(items[1]->_cost, 40) << "the price is set up again, but the item is owned";
    EXPECT_EQ(GameData::Coins(), 60);
}

// A quick buy in a currency, with the events it raised written down.
class QuickShopTest : public testing::Test {
protected:
    // The balance has to be in Settings before the call, because the first check already happens
    // in here.
    void Build(int cost, CurrencyType currency) {
        scene = std::make_unique<Engine::Scene>("Quick", [=, this](Engine::Scene& s) {
            data = s.CreateNode("Data").AddComponent<GameData>();
            s.CreateNode("Audio").AddComponent<Master::Audio>();
            Engine::Node& node = s.CreateNode("Quick");
            label = s.CreateNode("Cost", &node).AddComponent<Engine::Text>();
            quick = node.AddComponentWith<QuickShopItem>([&](QuickShopItem& q) {
                q._cost = cost;
                q._currency = currency;
                q._costText = label;
                q._buySound = {.Haptic = QuickHaptic, .Volume = 1};
                // Listeners are attached while the component is set up, early enough to record the
                // notice from its first check.
                q._onEnabled.AddListener([this] { events.push_back("on"); });
                q._onDisabled.AddListener([this] { events.push_back("off"); });
                q._onBuy.AddListener([this] { events.push_back("buy"); });
            });
        });
        scene->Build();
        scene->Tick(0.02f);
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    GameData* data = nullptr;
    Engine::Text* label = nullptr;
    QuickShopItem* quick = nullptr;
    std::vector<std::string> events;
};

// Price 30: 35 diamonds are enough, 20 are not, and 30 are again, so a balance equal to the price
// counts as enough.
TEST_F(QuickShopTest, FollowsItsCurrencyAndIgnoresTheOther) {
    Settings::SetInt("Diamonds", 35);
    Build(30, CurrencyType::Diamonds);
    EXPECT_EQ(label->GetText(), "30");
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    data->AddDiamonds(-15);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    data->AddCoins(500);
    data->AddCoins(-500);
    EXPECT_EQ(events.size(), 2u) << "coin changes do not make it check";
    data->AddDiamonds(10);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off", "on"}));
}

TEST_F(QuickShopTest, BuyPaysPlaysAndRaisesBuyThenChecksAgain) {
    Settings::SetInt("Coins", 70);
    Build(40, CurrencyType::Coins);
    events.clear();
    quick->Buy();
    EXPECT_EQ(GameData::Coins(), 30);
    // 70 - 40 = 30 no longer covers another purchase at 40, so the change of balance raises off
    // before Buy raises its own event.
    EXPECT_EQ(events, (std::vector<std::string>{"off", "buy"})) << "the payment's notice comes first";
    EXPECT_EQ(env.Sound().Haptics, (std::vector<Engine::HapticPreset>{QuickHaptic}));
}

TEST_F(QuickShopTest, AButtonRemovedBeforeTheDataHearsNoMore) {
    Settings::SetInt("Coins", 70);
    Build(40, CurrencyType::Coins);
    scene->DestroyImmediate(&quick->GetNode());
    // Cleared after the removal, so only what the coin change raises is looked at. The 20 coins
    // left are under the price and would bring an off if the button still listened.
    events.clear();
    data->AddCoins(-50);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(data->Listeners.empty());
}

// A character with two skinned parts (slot 1 takes the outfit) and a part the skin leaves alone.
class SkinTest : public testing::Test {
protected:
    // Called once per test: outfits is appended to, so a second call would leave the first three
    // materials at its front.
    void Build() {
        scene = std::make_unique<Engine::Scene>("Skin", [this](Engine::Scene& s) {
            // All parts start with one shared material and white, which lets a test tell an
            // untouched part from a dressed one.
            auto part = [&](const char* name) {
                return s.CreateNode(name).AddComponent<Engine::Renderer>(
                    Engine::RendererDef{.SharedMaterial = base, .ColorOverride = Engine::Color::White()});
            };
            torso = part("Torso");
            leg = part("Leg");
            head = part("Head");
            for (int i = 0; i < 3; ++i) outfits.push_back(Engine::Material::Create("Outfit" + std::to_string(i)));
            skin = s.CreateNode("Character").AddComponentWith<SkinManager>([this](SkinManager& m) {
                // Slot 1 does not exist on parts built with one material, so dressing them has to
                // extend the list to two.
                m._skinParts = {{torso, 1}, {leg, 1}};
                m._outfitMaterials = outfits;
                m._skinColors = colors;
            });
        });
        scene->Build();
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    Engine::MaterialPtr base = Engine::Material::Create("Base");
    std::vector<Engine::MaterialPtr> outfits;
    const std::vector<Engine::Color> colors{Engine::Color::Hex(0xFF0000), Engine::Color::Hex(0x00FF00),
                                            Engine::Color::Hex(0x0000FF)};
    Engine::Renderer* torso = nullptr;
    Engine::Renderer* leg = nullptr;
    Engine::Renderer* head = nullptr;
    SkinManager* skin = nullptr;
};

struct StoredSkin {
    int outfit, color;
    // What the parts wear: -1 when the stored index has no outfit or colour (left as built).
    int wornOutfit, wornColor;
};

class SkinAtLoad : public SkinTest, public testing::WithParamInterface<StoredSkin> {};

TEST_P(SkinAtLoad, WearsTheStoredSelection) {
    const StoredSkin& c = GetParam();
    Settings::SetInt("Outfit", c.outfit);
    Settings::SetInt("Color", c.color);
    Build();
    for (Engine::Renderer* part : {torso, leg}) {
        EXPECT_EQ(part->SharedMaterials()[0], base) << "slot 0 is not the outfit's";
        // The row with 7 and -3 reaches the else branch: three outfits end at index 2, and -3 lies
        // below the first colour. The parts keep one material and stay white.
        if (c.wornOutfit >= 0) {
            ASSERT_EQ(part->SharedMaterials().size(), 2u);
            EXPECT_EQ(part->SharedMaterials()[1], outfits[static_cast<size_t>(c.wornOutfit)]);
        } else {
            EXPECT_EQ(part->SharedMaterials().size(), 1u) << "an unknown outfit leaves the parts as built";
        }
        const Engine::Color worn = c.wornColor >= 0 ? colors[static_cast<size_t>(c.wornColor)] : Engine::Color::White();
        EXPECT_EQ(part->GetColor(), worn);
    }
    EXPECT_EQ(head->SharedMaterials().size(), 1u);
    EXPECT_EQ(head->GetColor(), Engine::Color::White());
}

INSTANTIATE_TEST_SUITE_P(Stored, SkinAtLoad,
                         testing::Values(StoredSkin{0, 0, 0, 0}, StoredSkin{2, 1, 2, 1}, StoredSkin{1, 2, 1, 2},
                                         StoredSkin{7, -3, -1, -1}));

TEST_F(SkinTest, NothingStoredWearsItemZero) {
    Build();
    EXPECT_EQ(torso->SharedMaterials()[1], outfits[0]);
    EXPECT_EQ(torso->GetColor(), colors[0]);
}

TEST_F(SkinTest, OnlyOutfitAndColourChangeTheSkin) {
    Build();
    // 1 and 2 are valid outfit and colour indices, so the item kind is what keeps the skin
    // unchanged.
    skin->UpdateSkin(ItemType::Hat, 1);
    skin->UpdateSkin(ItemType::Rocket, 2);
    EXPECT_EQ(torso->SharedMaterials()[1], outfits[0]);
    EXPECT_EQ(torso->GetColor(), colors[0]);
    skin->UpdateSkin(ItemType::Outfit, 2);
    skin->UpdateSkin(ItemType::Color, 1);
    EXPECT_EQ(leg->SharedMaterials()[1], outfits[2]);
    EXPECT_EQ(leg->GetColor(), colors[1]);
}

TEST_F(SkinTest, ANewSelectionShowsAfterUpdateSkins) {
    Build();
    Master::GameManager::SelectShopItem(ItemType::Outfit, 1);
    Master::GameManager::SelectShopItem(ItemType::Color, 2);
    // Selecting stores the choice without dressing the character; UpdateSkins reads it back and
    // applies it.
    EXPECT_EQ(torso->SharedMaterials()[1], outfits[0]);
    skin->UpdateSkins();
    EXPECT_EQ(torso->SharedMaterials()[1], outfits[1]);
    EXPECT_EQ(torso->GetColor(), colors[2]);
}

// The item that was selected turns back to what it is when another is chosen: owned when bought
// (or free), else available or locked by level, as the default item 0 when it has a price.
struct Previous {
    const char* name;
    int cost, level;
    ItemState after;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of Previous;
// without it the parameter would be printed as raw bytes.
void PrintTo(const Previous& c, std::ostream* out) { *out << c.name; }

class ShopPreviousSelection : public ShopTest, public testing::WithParamInterface<Previous> {};

TEST_P(ShopPreviousSelection, TurnsBackToWhatItIs) {
    const Previous& c = GetParam();
    Settings::SetInt("Level", 2);
    std::vector<int> costs = Costs, levels = Levels;
    costs[0] = c.cost;
    levels[0] = c.level;
    Build(ItemType::Hat, CurrencyType::Coins, costs, levels);
    ASSERT_EQ(items[0]->_state, ItemState::Selected) << "selected while nothing is stored";
    // Item 3 is free and thus owned, so it can be selected although no coins are stored.
    items[3]->Select();
    EXPECT_EQ(items[3]->_state, ItemState::Selected);
    EXPECT_EQ(items[0]->_state, c.after);
    EXPECT_EQ(ShownLook(items[0]), static_cast<int>(c.after));
    // A priced item 0 is selected only as the default and gets no ownership key, which is why
    // losing the selection makes it available or locked again.
    EXPECT_EQ(Settings::HasKey("Hat0"), c.cost == 0);
}

// With level 2 stored, a required level of 1 is reached and gives Available, even with no coins; 4
// is not reached and gives Locked.
INSTANTIATE_TEST_SUITE_P(Cases, ShopPreviousSelection,
                         testing::Values(Previous{"Free", 0, 0, ItemState::Open},
                                         Previous{"PricedAndReached", 30, 1, ItemState::Available},
                                         Previous{"PricedAboveTheLevel", 30, 4, ItemState::Locked}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
