// The shop and upgrades pages, kept in a hidden overlay until the start screen shows them.
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/ShopBuild.h"
#include "app/scene/UiKit.h"
#include "engine/core/Node.h"

namespace GameSceneBuild {

void BuildMenuPages(SceneBuild& build) {
    // The overlay covers the frame below the HUD's counters with a dimmed backdrop.
    Engine::Node& pages = UiKit::Group(*build.OverlayLayer, "MenuPages", UiKit::Frame(0, 250, 1080, 1500));
    UiKit::Panel(pages, "Backdrop", UiKit::Fill(), Engine::Color{0.07f, 0.05f, 0.2f, 0.96f}, 0, Engine::Shade::Flat);
    Engine::Node& shop = UiKit::Group(pages, "Shop", UiKit::Fill());
    Engine::Node& upgrades = UiKit::Group(pages, "Upgrades", UiKit::Fill());
    BuildShopPage(shop, *build.Config.Tuning);
    BuildUpgradesPage(upgrades, *build.Config.Tuning);
    upgrades.SetActive(false);
    pages.SetActive(false);
    build.Parts.MenuPages = &pages;
    build.Parts.ShopPage = &shop;
    build.Parts.UpgradesPage = &upgrades;
}

} // namespace GameSceneBuild
