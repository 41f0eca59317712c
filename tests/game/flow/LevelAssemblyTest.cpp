/*
 * Checks the step from parsed level files to a level list whose layout templates the board can
 * play. The shipped files are loaded, CreateLevelList turns their records into a list, and each
 * record is compared with its file entry. The last record is then copied and set up on the
 * fixture's board, and the board's rows are compared with the file as drawn. The other tests cover
 * a record without a layout and a list that outlives the scene its templates came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/scene/LevelAssembly.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "tests/support/SceneFixture.h"

using namespace Vantorel::LevelMap;

namespace {

const std::filesystem::path LevelsFolder = std::filesystem::path(POPGRID_DATA_DIR) / "levels";

// The rows of a layout file as drawn (comments and blank lines left out).
Rows FileRows(const std::string& name) {
    Rows rows;
    std::ifstream in(LevelsFolder / name);
    // Reads the text directly, not through the level loader, so the comparison with the board does
    // not rest on the parser being right.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
}

TEST(LevelAssembly, EveryShippedLevelBecomesALayoutTemplateTheBoardTakesAsDrawn) {
    const auto files = LoadLevelFiles(LevelsFolder);
    ASSERT_TRUE(files.Ok()) << files.Error().Message();
    const LevelListFile& file = files.Value();

    SceneFixture fixture;
    const auto list = CreateLevelList(file, fixture.Templates(), fixture.Geometry());
    // An assertion, because the loop below uses one index for both the list and the file's
    // records.
    ASSERT_EQ(list->Count(), static_cast<int>(file.Records.size()));
    EXPECT_EQ(list->_skipLevels, file.SkipLevels);
    EXPECT_EQ(list->_startLevel, file.StartLevel);

    for (int i = 0; i < list->Count(); ++i) {
        const LevelRecordFile& record = file.Records[static_cast<size_t>(i)];
        const LevelData data = list->Record(i);
        EXPECT_EQ(data.Type, record.Type);
        EXPECT_EQ(data.Difficulty, record.Difficulty);
        EXPECT_EQ(data.Popup, record.Popup);
        ASSERT_TRUE(data.Template) << record.LayoutFile;
        EXPECT_EQ(data.Template->GetScene(), nullptr) << "templates live outside the scene";
        ASSERT_NE(data.Template->GetComponent<BubbleArea>(), nullptr);
        // One child node for each bubble cell; empty cells get none.
        EXPECT_EQ(data.Template->ChildCount(), static_cast<int>(record.Layout->Cells.size()));
    }

    // One tall layout played through, as the game manager and the board do it.
    const int tallest = list->Count() - 1;
    // The board is given a copy, so the list's template stays as it was made.
    Engine::Node& copy = Engine::Instantiate(*list->Record(tallest).Template, nullptr);
    fixture.Board().SetupArea(copy.GetComponent<BubbleArea>());
    const Rows drawn = FileRows(file.Records[static_cast<size_t>(tallest)].LayoutFile);
    EXPECT_EQ(fixture.BoardRows(static_cast<int>(drawn.size())), drawn);
    EXPECT_EQ(fixture.BubbleCount(), static_cast<int>(file.Records.back().Layout->Cells.size()));
}

TEST(LevelAssembly, ARecordWithoutLayoutHasNoTemplate) {
    LevelListFile file;
    file.Records.push_back({.Type = LevelType::Hard, .Popup = LevelPopup::Gift});
    SceneFixture fixture;
    const auto list = CreateLevelList(file, fixture.Templates());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_FALSE(list->Record(0).Template);
    EXPECT_EQ((*list)[0].Popup, LevelPopup::Gift);
}

// The list outlives the scene whose templates it copies from (a test, a tool): it then makes no
// layout, and says so, rather than copy templates that are gone.
TEST(LevelAssembly, AListMakesNoLayoutOnceItsScenesTemplatesAreGone) {
    const auto files = LoadLevelFiles(LevelsFolder);
    ASSERT_TRUE(files.Ok()) << files.Error().Message();
    // Declared outside the inner block so that the list survives the fixture, which is destroyed
    // at the closing brace.
    std::shared_ptr<const LevelList> list;
    {
        SceneFixture fixture;
        list = CreateLevelList(files.Value(), fixture.Templates(), fixture.Geometry());
        EXPECT_TRUE(list->Record(0).Template);
    }
    // Capture starts after the scene is gone, so the single message counted below comes from the
    // one Record call that follows.
    Engine::LogCapture log;
    EXPECT_FALSE(list->Record(0).Template);
    EXPECT_EQ(log.Count("Level layouts: the bubble templates are gone with their scene"), 1);
}

} // namespace
