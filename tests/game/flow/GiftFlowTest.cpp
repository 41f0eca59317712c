// The level flow opens the gift of the record just finished when the next level loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "game/economy/GiftController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/progress/LevelMap.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Gift::GiftController;
using Vantorel::LevelMap::LevelPopup;

struct ShownCase {
    const char* name;
    int level;       // stored level loaded
    bool newLevel;   // arrived by the next-level action
    bool controller; // a gift controller in the scene
    int shown;       // gifts shown
    int shownLevel;  // the level the gift was given for
};
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class GiftFlow : public testing::TestWithParam<ShownCase> {
protected:
    TestSupport::GameTestEnvironment env;
};

TEST_P(GiftFlow, TheGiftShowsWhenTheLevelLoads) {
    const ShownCase& c = GetParam();
    auto list = std::make_shared<Vantorel::LevelMap::LevelList>();
    list->_levels.resize(6);
    list->_skipLevels = 2;
    list->_levels[2].Popup = LevelPopup::Gift;
    Engine::Settings::SetInt("Level", c.level);
    Vantorel::LevelMap::LevelMap::NewLevel = c.newLevel;

    int shown = 0;
    Engine::Scene scene("Flow", [&](Engine::Scene& s) {
        // The controller wakes before the game manager, as in the game.
        if (c.controller)
            s.CreateNode("Gift").AddComponentWith<GiftController>([&](GiftController& g) {
                // 10 a level below level 100: the amount tells the level it was given for.
                g._gifts = {{._multiplier = 1,
                             ._value = {0, 0},
                             ._limit = {0, 10000},
                             ._extraMinLevel = 100,
                             ._extraPerLevel = {10, 10000}}};
                g._onGiftShown.AddListener([&] { ++shown; });
            });
        s.CreateNode("GameManager").AddComponentWith<Master::GameManager>([&](Master::GameManager& m) {
            m._levelList = list;
        });
    });
    scene.Build();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(shown, c.shown);
    if (c.shown) {
        EXPECT_EQ(GiftController::Instance->_value, 10 * c.shownLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GiftFlow,
                         testing::Values(ShownCase{"after_the_marked_record", 3, true, true, 1, 3},
                                         ShownCase{"after_an_unmarked_record", 4, true, true, 0, 0},
                                         ShownCase{"not_on_a_restart", 3, false, true, 0, 0},
                                         ShownCase{"not_without_a_controller", 3, true, false, 0, 0},
                                         ShownCase{"never_at_level_zero", 0, true, true, 0, 0},
                                         // Level 7 follows level 6, which plays record 2 again in the loop.
                                         ShownCase{"in_the_loop", 7, true, true, 1, 7}),
                         [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

} // namespace
