// The upgrades page: three panels, each with its icon, name, value, level dots and price button.
#include <array>
#include <string>

#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/ShopBuild.h"
#include "app/scene/UiKit.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradePanel.h"

namespace {

using UiKit::Centered;
using Vantorel::Scripts::UpgradePanel;
using Vantorel::Scripts::UpgradeType;

// One row per upgrade panel: the texts, type and colour that differ between panels whose layout is
// otherwise the same.
struct UpgradeLook {
    const char* node; // the stored key
    const char* name;
    const char* description;
    UpgradeType type;
    const char* glyph;
    Engine::Color color;
};

// The order matters: a row's index sets the panel's place from the top, selects its entry in
// tuning.UpgradeLocks and becomes its index in the returned Panels and BuyButtons. The build loop
// runs over exactly three rows.
const UpgradeLook Looks[] = {
    {"CoinChanceUpgrade", "COIN LUCK", "coin drops", UpgradeType::CoinChance, "%", SceneLook::Gold},
    {"CoinAmountUpgrade", "BIG COINS", "coins a drop", UpgradeType::CoinAmount, "+", SceneLook::Orange},
    {"DiamondChanceUpgrade", "GEM HUNTER", "gem chance", UpgradeType::DiamondChance, "\u2666", SceneLook::Sky},
};

constexpr float PanelWidth = 960, PanelHeight = 300;

} // namespace

// Builds each panel's nodes first, back to front, then the UpgradePanel that writes to their
// labels, then the listeners that turn its events into looks. The buy presses are wired last, once
// all three panels exist.
UpgradesPageParts BuildUpgradesPage(Engine::Node& parent, const GameTuning& tuning) {
    SceneLook::RegisterPictures();
    UpgradesPageParts parts;
    Engine::Node& page = UiKit::Group(parent, "UpgradesPage", UiKit::Fill());
    parts.Page = &page;
    // On a dark window like the other pages', so the board's bubbles stay behind it.
    Engine::Image& window =
        UiKit::Panel(page, "Window", Centered(0, 35, 1040, 1210), SceneLook::PanelDark, 48, Engine::Shade::Flat);
    UiKit::AddOutline(window.GetNode(), SceneLook::PanelEdge, 4);
    // The same colour again at 0.92 alpha, so a trace of what lies behind the window still shows
    // through.
    window.SetColor({SceneLook::PanelDark.r, SceneLook::PanelDark.g, SceneLook::PanelDark.b, 0.92f});
    UiKit::Label(page, "Title", Centered(0, 560, 600, 80), "UPGRADES", {.Size = 64});
    const GameSounds& sounds = GameSounds::Get();
    for (int u = 0; u < 3; ++u) {
        const UpgradeLook& look = Looks[u];
        // Centres fall at 300, -40 and -380. With panels 300 high, the step of 340 leaves gaps of
        // 40, and the last panel ends at -530, 40 above the window's lower edge at -570.
        const float y = 300.0f - 340.0f * static_cast<float>(u);
        Engine::Node& node =
            UiKit::Panel(page, look.node, Centered(0, y, PanelWidth, PanelHeight), SceneLook::Panel, 36).GetNode();
        UiKit::AddOutline(node, SceneLook::Shadow, 4);
        UiKit::Disc(node, "Icon", Centered(-360, 20, 160, 160), look.color);
        UiKit::Label(node, "Glyph", Centered(-360, 20, 160, 160), look.glyph, {.Size = 90});
        UiKit::Label(node, "Name", Centered(-60, 80, 420, 60), look.name,
                     {.Size = 46, .Align = Engine::TextAlign::Left});
        Engine::Text& value = UiKit::Label(node, "Value", Centered(-60, 15, 420, 56), "",
                                           {.Size = 40, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Left});
        // The level dots: filled up to the level bought.
        std::vector<Engine::Image*> dots;
        // One dot per upgrade value, the starting level included. Dots 40 wide at a step of 56
        // leave 16 between them: centres at -250, -194, -138 and so on.
        for (int d = 0; d < static_cast<int>(tuning.UpgradeValues.size()); ++d)
            dots.push_back(&UiKit::Disc(node, "Dot", Centered(-250.0f + 56.0f * static_cast<float>(d), -60, 40, 40),
                                        SceneLook::PanelDark, Engine::Shade::Flat));
        Engine::Text& next = UiKit::Label(node, "NextLevel", Centered(20, -60, 210, 44), "",
                                          {.Size = 30, .Color = SceneLook::SoftInk, .Align = Engine::TextAlign::Left});
        // The number has its own label because the panel writes only to this one, while the words
        // before it are set by the listeners below. NextLevel ends at 20 + 105 = 125, just where
        // this label starts (150 - 25).
        Engine::Text& nextNumber =
            UiKit::Label(node, "NextNumber", Centered(150, -60, 50, 44), "",
                         {.Size = 30, .Color = SceneLook::SoftInk, .Align = Engine::TextAlign::Left});
        // The price button, the MAX mark in its place once maxed.
        UiKit::ButtonParts buy =
            UiKit::MakeButton(node, "Buy", Centered(320, -20, 230, 130), SceneLook::Green, "", 0, 36);
        // Coin and cost are children of the button's face, so they disappear with it whenever the
        // button's node is deactivated.
        UiKit::Picture(buy.Face->GetNode(), "Coin", Centered(-58, 0, 56, 56), SceneLook::CoinPicture);
        Engine::Text& cost = UiKit::Label(buy.Face->GetNode(), "Cost", Centered(36, 0, 120, 60), "",
                                          {.Size = 44, .Align = Engine::TextAlign::Left});
        Engine::Text& max =
            UiKit::Label(node, "Max", Centered(320, -20, 230, 80), "MAX", {.Size = 60, .Color = SceneLook::Gold});
        max.GetNode().SetActive(false);
        // Locked: the panel greyed, a padlock and the opening level.
        Engine::Node& lock =
            UiKit::Panel(node, "Lock", UiKit::Fill(), Engine::Color{0.12f, 0.1f, 0.2f, 0.8f}, 36, Engine::Shade::Flat)
                .GetNode();
        // The padlock depends on drawing order: a 70 disc with a 40 disc in the overlay's tint
        // over it leaves a ring 15 thick, and the body, drawn last, covers the ring's lower part
        // so that an arch remains.
        UiKit::Disc(lock, "Shackle", Centered(230, 40, 70, 70), SceneLook::SoftInk, Engine::Shade::Flat);
        UiKit::Disc(lock, "Hole", Centered(230, 40, 40, 40), Engine::Color{0.12f, 0.1f, 0.2f, 1}, Engine::Shade::Flat);
        UiKit::Panel(lock, "Body", Centered(230, 6, 90, 62), SceneLook::SoftInk, 10, Engine::Shade::Flat);
        UiKit::Label(lock, "Lvl", Centered(310, -70, 110, 56), "Lvl.", {.Size = 40, .Align = Engine::TextAlign::Right});
        Engine::Text& lockLevel = UiKit::Label(lock, "LockLevel", Centered(424, -70, 90, 56), "",
                                               {.Size = 40, .Align = Engine::TextAlign::Left});
        lock.SetActive(false);

        // Costs and values are the same for all three panels; only the type, description, lock
        // level and labels differ. Note the pairing: _levelText is the number after "NEXT: LVL.",
        // and _descriptionText is the gold value line.
        auto* panel = node.AddComponentWith<UpgradePanel>([&](UpgradePanel& p) {
            p._upgradeType = look.type;
            p._description = look.description;
            p._isPercent = true;
            p._costs = tuning.UpgradeCosts;
            p._upgrades = tuning.UpgradeValues;
            p._locklevel = tuning.UpgradeLocks[static_cast<size_t>(u)];
            p._costText = &cost;
            p._levelText = &nextNumber;
            p._descriptionText = &value;
            p._lockText = &lockLevel;
            p._upgradeSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Division, .Volume = 0.7f};
            p._maxSound = {.Haptic = Engine::HapticPreset::HeavyImpact, .Clip = sounds.RankUp, .Volume = 0.8f};
        });
        // Each check starts from the buyable look, then the events change it.
        panel->_onCheck.AddListener(panel, [dots, buyButton = buy.Button, max = &max, next = &next](UpgradePanel* p) {
            // Levels count from 0, so a panel at level 0 already shows one gold dot and level 2
            // shows three. The captures are copies and pointers to the components, because this
            // function's locals are gone when the event fires.
            const int bought = p->UpgradeLevel();
            for (int d = 0; d < static_cast<int>(dots.size()); ++d)
                dots[static_cast<size_t>(d)]->SetColor(d <= bought ? SceneLook::Gold : SceneLook::PanelDark);
            // Undoes what the disable and max listeners change. Without this, a button once
            // disabled for lack of balance would stay disabled after the balance had grown.
            buyButton->GetNode().SetActive(true);
            buyButton->SetInteractable(true);
            max->GetNode().SetActive(false);
            next->SetText("NEXT: LVL.");
        });
        // The button stays visible with its price but cannot be pressed, unlike at the maximum or
        // when locked, where it is hidden.
        panel->_onDisable.AddListener(buy.Button, [](Engine::Button* b) { b->SetInteractable(false); });
        panel->_onMaxLevel.AddListener(panel, [buyButton = buy.Button, max = &max, next = &next](UpgradePanel*) {
            buyButton->GetNode().SetActive(false);
            max->GetNode().SetActive(true);
            next->SetText("");
        });
        // Hiding the button is needed as well as showing the overlay: Panel images do not catch
        // the pointer, so a button left active beneath it could still be pressed.
        panel->_onLock.AddListener(panel, [lock = &lock, buyButton = buy.Button](UpgradePanel*) {
            lock->SetActive(true);
            buyButton->GetNode().SetActive(false);
        });
        parts.Panels[static_cast<size_t>(u)] = panel;
        parts.BuyButtons[static_cast<size_t>(u)] = buy.Button;
    }
    // A press buys when the balance covers the next level; then every panel shows its state
    // again, since the price paid may leave another panel's next level out of reach.
    const std::array<UpgradePanel*, 3> panels = parts.Panels;
    // A second loop, because each listener copies the whole panel array, which is complete only
    // after the first loop ends.
    for (size_t u = 0; u < panels.size(); ++u)
        parts.BuyButtons[u]->OnClick().AddListener(panels[u], [panels](UpgradePanel* p) {
            // The level is tested against the last index: with three values, level 1 may still go
            // to 2, but at level 2 the test 2 + 1 >= 3 stops the purchase. An empty value list
            // stops it at any level.
            if (!p->CanBuy() || p->UpgradeLevel() + 1 >= static_cast<int>(p->_upgrades.size())) return;
            p->Upgrade();
            for (UpgradePanel* each : panels) each->Check();
        });
    return parts;
}
