/*
 * Exercises an editable level layout as text: parsing, changing cells, walking the undo history
 * and writing back to disk. Cases about editing parse a string in memory, while cases about
 * loading and saving work on files in a temporary folder, so the shipped data is read but not
 * written. Text() is compared byte for byte, which is how a lost comment, space or line ending
 * would show. Cells are given as column then row, both from 0 at the top left; in the text a
 * lowercase letter is an anchor and an uppercase one a plain bubble.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor/LayoutDocument.h"
#include "app/scene/GameConfig.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vantorel::LevelMap::LayoutRules;

// Binary mode keeps "\r\n" as it stands on platforms that translate line endings, so the byte
// comparisons mean what they say.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream closes when the function returns, so the text is on disk before a test loads the
// file. Whatever the file held before is dropped.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The same limits as the shipped board, taken from the scene's geometry, so a layout accepted here
// has the width and height the game uses.
const LayoutRules Rules = LayoutRules::ForBoard(SceneLayout::Geometry());

// For texts that are meant to parse. The error is asked for its message only when parsing failed,
// since a good result has none to give.
LayoutDocument Parsed(const std::string& text) {
    auto doc = LayoutDocument::Parse(text, "test.txt", Rules);
    EXPECT_TRUE(doc.Ok()) << (doc.Ok() ? "" : doc.Error().Message());
    return doc.Value();
}

TEST(LayoutDocument, EveryShippedLayoutLoadedAndSavedUnchangedKeepsItsBytes) {
    AppTest::TempFolder temp;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(POPGRID_DATA_DIR) / "levels")) {
        // The list of levels sits in the same folder but is not a layout, so it would not parse as
        // one.
        if (entry.path().filename() == "levels.txt") continue;
        const std::string original = ReadAll(entry.path());
        const fs::path copy = temp.Path() / entry.path().filename();
        WriteAll(copy, original);
        auto doc = LayoutDocument::Load(copy, Rules);
        ASSERT_TRUE(doc.Ok()) << doc.Error().Message();
        EXPECT_EQ(doc.Value().Text(), original) << entry.path();
        // Save reports through its return value: an empty string is success, anything else is the
        // reason it failed.
        EXPECT_EQ(doc.Value().Save(), "");
        EXPECT_EQ(ReadAll(copy), original) << entry.path();
        ++files;
    }
    // Without this, an empty or wrong data folder would pass with the loop never entered.
    EXPECT_GT(files, 0);
}

TEST(LayoutDocument, KeepsCommentsSpacingAndLineEndingsAroundChangedRows) {
    // Two rows hidden among things that are not rows: comments, an indented row with trailing
    // spaces, a blank line, "\r\n" endings and a last line with no ending. The rows are numbered 0
    // and 1 whatever lies between them.
    const std::string text = "# top\r\n  bbbbyyyy  \r\n\r\n# between\r\nBB....YY\r\n# end";
    LayoutDocument doc = Parsed(text);
    EXPECT_EQ(doc.Text(), text);
    EXPECT_TRUE(doc.Place({2, 1}, {BubbleColor::Red, false}));
    EXPECT_EQ(doc.Text(), "# top\r\n  bbbbyyyy  \r\n\r\n# between\r\nBBR...YY\r\n# end");
    // A bubble drawn two rows below the last one adds the rows after it.
    EXPECT_TRUE(doc.Place({0, 3}, {BubbleColor::Blue, false}));
    // There were two rows, so a bubble in row 3 needs rows 2 and 3. Both go in after the last row,
    // ahead of the closing comment, and take the file's "\r\n".
    EXPECT_EQ(doc.Rows(), 4);
    EXPECT_EQ(doc.Text(), "# top\r\n  bbbbyyyy  \r\n\r\n# between\r\nBBR...YY\r\n........\r\nB.......\r\n# end");
    // The bubble and the two rows it brought are one change, so a single undo takes the count from
    // 4 back to 2.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Rows(), 2);
}

TEST(LayoutDocument, RowsAddedAfterALastRowWithoutALineEnding) {
    LayoutDocument doc = Parsed("bbbbbbbb");
    doc.Place({1, 1}, {BubbleColor::Green, false});
    // A line break is put between the old last row and the new one, or the two would run together
    // into one row of 16 cells. The text still ends without a line ending.
    EXPECT_EQ(doc.Text(), "bbbbbbbb\n.G......");
}

// A world point and the cell it should fall in. The cell is compared only when the point is inside
// the board.
struct SnapCase {
    float x, y;
    bool inside;
    BoardCell cell;
};

class LayoutDocumentSnaps : public testing::TestWithParam<SnapCase> {};

TEST_P(LayoutDocumentSnaps, APressPlacesIntoTheCellUnderIt) {
    const SnapCase& c = GetParam();
    LayoutDocument doc = Parsed("bbbbbbbb\n");
    const BoardGeometry geometry = SceneLayout::Geometry();
    const std::optional<BoardCell> cell = doc.CellUnder(geometry, c.x, c.y);
    ASSERT_EQ(cell.has_value(), c.inside);
    if (!c.inside) return;
    EXPECT_EQ(*cell, c.cell);
    ASSERT_TRUE(doc.Place(*cell, {BubbleColor::Pink, true}));
    const auto layout = doc.Layout();
    // Looked up by column and row, so the test does not depend on the order in which the layout
    // lists its cells.
    const auto placedAt = std::find_if(layout.Cells.begin(), layout.Cells.end(),
                                       [&](const auto& l) { return l.Column == cell->Column && l.Row == cell->Row; });
    ASSERT_NE(placedAt, layout.Cells.end());
    const auto& placed = *placedAt;
    // The bubble stands at the centre of that cell.
    const Engine::Vector3 centre = geometry.CellCenter({placed.Column, placed.Row});
    // Cells are one unit wide, so a point is at most half a unit from its own cell's centre on
    // either axis. For (1.2, 3.9) the cell is {5, 3} with its centre at (1.5, 3.5), which is 0.3
    // and 0.4 away.
    EXPECT_LE(std::abs(centre.x - c.x), 0.5f);
    EXPECT_LE(std::abs(centre.y - c.y), 0.5f);
    EXPECT_EQ(placed.Color, BubbleColor::Pink);
    EXPECT_TRUE(placed.Sticky);
}

// The shipped board: 8 columns from x = -4, its upper edge at y = 7, 13 layout rows down to
// y = -6 (SceneLayout).
INSTANTIATE_TEST_SUITE_P(Cases, LayoutDocumentSnaps,
                         testing::Values(SnapCase{-3.9f, 6.9f, true, {0, 0}}, SnapCase{1.2f, 3.9f, true, {5, 3}},
                                         SnapCase{3.99f, 5.01f, true, {7, 1}}, SnapCase{0.2f, -5.9f, true, {4, 12}},
                                         SnapCase{-4.1f, 5, false, {}}, SnapCase{4.1f, 5, false, {}},
                                         SnapCase{0, 7.1f, false, {}}, SnapCase{0, -6.1f, false, {}}));

TEST(LayoutDocument, UndoAndRedoWalkTheChangesAndANewChangeDropsWhatWasUndone) {
    LayoutDocument doc = Parsed("bbbbbbbb\n");
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.Place({0, 0}, {BubbleColor::Blue, true})); // already there: no change
    EXPECT_FALSE(doc.CanUndo());
    doc.Place({0, 1}, {BubbleColor::Red, false});
    doc.Place({0, 1}, {BubbleColor::Green, false});
    doc.Remove({3, 0});
    EXPECT_TRUE(doc.Modified());
    // The three changes are red, green over red, and the removal in row 0. They come back last
    // first, so this one restores the removed anchor.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.At({3, 0}), (EditorBubble{BubbleColor::Blue, true}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.At({0, 1}).Color, BubbleColor::Red);
    EXPECT_TRUE(doc.Redo());
    EXPECT_EQ(doc.At({0, 1}).Color, BubbleColor::Green);
    EXPECT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
    // Modified compares with the loaded state, not with whether edits were ever made: with all
    // three changes undone it is false again, and the row added for the red bubble is gone.
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Text(), "bbbbbbbb\n");
    EXPECT_TRUE(doc.Redo());
    doc.Place({5, 1}, {BubbleColor::Cyan, false});
    EXPECT_FALSE(doc.Redo()); // the new change dropped the rest
    EXPECT_EQ(doc.Text(), "bbbbbbbb\nR....C..\n");
}

TEST(LayoutDocument, AFailedSaveKeepsTheFileAndSaysWhy) {
    AppTest::TempFolder temp;
    const fs::path file = temp.Path() / "07.txt";
    WriteAll(file, "# seven\nbbbbbbbb\n");
    auto doc = LayoutDocument::Load(file, Rules);
    ASSERT_TRUE(doc.Ok());
    doc.Value().Place({0, 1}, {BubbleColor::Red, false});
    // The file beside it cannot be made: a folder is in its place.
    fs::create_directory(temp.Path() / "07.txt.saving");
    // Save writes through a neighbour named after the file with ".saving" added, so a folder of
    // that name makes the write fail before the layout itself is touched.
    const std::string why = doc.Value().Save();
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    EXPECT_EQ(ReadAll(file), "# seven\nbbbbbbbb\n");
    // A failed save leaves the edits marked as unsaved, and the same document can be saved again
    // once the obstacle is gone.
    EXPECT_TRUE(doc.Value().Modified());
    fs::remove(temp.Path() / "07.txt.saving");
    EXPECT_EQ(doc.Value().Save(), "");
    EXPECT_EQ(ReadAll(file), "# seven\nbbbbbbbb\nR.......\n");
    EXPECT_FALSE(doc.Value().Modified());
    EXPECT_FALSE(fs::exists(temp.Path() / "07.txt.saving"));
}

TEST(LayoutDocument, ALayoutTheLoaderWouldRefuseIsNotSaved) {
    AppTest::TempFolder temp;
    const fs::path file = temp.Path() / "01.txt";
    WriteAll(file, "bbbbbbbb\n");
    auto doc = LayoutDocument::Load(file, Rules);
    ASSERT_TRUE(doc.Ok());
    // A plain bubble hanging from nothing falls at once: the loader names it.
    doc.Value().Place({2, 2}, {BubbleColor::Red, false});
    // Place accepted the loose bubble, as a half-drawn layout may hold one; the check comes at
    // Save. Row 1 is empty, so the bubble in row 2 has no link to the anchors in row 0.
    const std::string why = doc.Value().Save();
    EXPECT_NE(why.find("not joined to any anchor"), std::string::npos) << why;
    EXPECT_EQ(ReadAll(file), "bbbbbbbb\n");
}

TEST(LayoutDocument, AFileThatDoesNotLoadGivesTheLoadersMessage) {
    AppTest::TempFolder temp;
    const fs::path file = temp.Path() / "bad.txt";
    WriteAll(file, "bbbbbbbb\nbbXbbbbb\n");
    auto doc = LayoutDocument::Load(file, Rules);
    ASSERT_FALSE(doc.Ok());
    EXPECT_EQ(doc.Error().Message(),
              file.string() + ":2: unknown cell \"X\" in column 3 (cells: . B Y R G P C, lowercase for an anchor)");
    auto missing = LayoutDocument::Load(temp.Path() / "none.txt", Rules);
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().Message(), (temp.Path() / "none.txt").string() + ": cannot be read");
}

} // namespace
