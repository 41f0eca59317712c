// The record a scene plays is chosen once, by the game manager, from the stored level: the
// layout on the board, the start card and the bot's report all show that record, whatever the
// start-level override and the skip count.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/bot/BotRun.h"
#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelMap.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

constexpr int Records = 6;

struct RecordCase {
    const char* name;
    int start;
    int skip;
    int storedLevel;
    int record;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Record i: difficulty i mod 3, a top row of i + 1 anchors, so the board tells the records apart.
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> WriteLevels(const AppTest::TempFolder& folder, int start,
                                                                     int skip) {
    static const char* const difficulties[] = {"Normal", "Hard", "VeryHard"};
    std::ofstream list(folder.Path() / "levels.txt");
    list << "start " << start << "\nskip " << skip << "\n";
    for (int i = 0; i < Records; ++i) {
        const std::string name = "r" + std::to_string(i) + ".txt";
        list << "level Normal " << difficulties[i % 3] << " None " << name << "\n";
        std::string row(8, '.');
        for (int c = 0; c <= i; ++c) row[static_cast<size_t>(c)] = 'b';
        std::ofstream(folder.Path() / name) << row << "\n";
    }
    list.close();
    return AppTest::LoadLevels(folder.Path());
}

class PlayedRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(PlayedRecord, IsTheOneTheGameManagerChoseAndItsLayoutIsOnTheBoard) {
    const RecordCase& c = GetParam();
    TestSupport::GameTestEnvironment env;
    AppTest::TempFolder folder;
    Engine::Settings::SetInt("Level", c.storedLevel);
    GameConfig config = AppTest::ShippedConfig();
    config.Levels = WriteLevels(folder, c.start, c.skip);
    ASSERT_NE(config.Levels, nullptr);
    config.AutoPlay = true;
    GameSession session(config, 540, 960, 7, true);
    AppTest::Frames(session, 3);
    const GameSceneParts& parts = session.Parts();

    // The game manager's record, and its layout on the board.
    const Vantorel::LevelMap::LevelList& list = *parts.Manager->_levelList;
    EXPECT_EQ(list.RecordIndex(c.storedLevel), c.record);
    EXPECT_EQ(parts.Manager->_levelData.Difficulty, (*config.Levels).Records[static_cast<size_t>(c.record)].Difficulty);
    ASSERT_NE(parts.Manager->_levelLayout, nullptr) << "the level plays with no bubbles";
    EXPECT_EQ(parts.Board->GetAllBubbles().size(), static_cast<size_t>(c.record + 1));

    // The level strip's current item shows the same record's difficulty (the strip numbers the
    // stored levels, so a designer's override of the record is not its business).
    if (c.start < 0) {
        const Engine::Node& strip = *parts.LevelMap->_levels;
        const Vantorel::Scripts::LevelItem* current = nullptr;
        for (int i = 0; i < strip.ChildCount(); ++i)
            if (const auto* item = strip.Child(i)->GetComponent<Vantorel::Scripts::LevelItem>();
                item && item->IsSelected())
                current = item;
        ASSERT_NE(current, nullptr) << "no current item on the strip";
        const int difficulty = c.record % 3;
        ASSERT_NE(current->_difficulty, nullptr);
        EXPECT_EQ(current->_difficulty->ActiveSelf(), difficulty != 0);
        if (difficulty != 0) {
            for (int d = 0; d < current->_difficulty->ChildCount(); ++d)
                EXPECT_EQ(current->_difficulty->Child(d)->ActiveSelf(), d == difficulty) << "mark " << d;
        }
    }

    // And the bot's report names it.
    const BotRunResult run = RunBot(session, {.Levels = 1});
    ASSERT_EQ(run.Levels.size(), 1u) << run.Failure;
    EXPECT_EQ(run.Levels[0].Record, c.record);
}

INSTANTIATE_TEST_SUITE_P(
    StartAndSkip, PlayedRecord,
    testing::Values(RecordCase{"FirstLevel", -1, 0, 0, 0}, RecordCase{"WithinTheList", -1, 2, 4, 4},
                    RecordCase{"FirstLoop", -1, 2, 6, 2}, RecordCase{"LaterLoop", -1, 2, 9, 5},
                    RecordCase{"LastRecordOnly", -1, 5, 100, 5}, RecordCase{"WholeListLoops", -1, 0, 13, 1},
                    RecordCase{"OverrideAtTheStart", 3, 0, 0, 3}, RecordCase{"OverridePastTheList", 4, 2, 17, 4}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

} // namespace
