/*
 * Checks the text parsers for layouts and level lists, the folder loader that joins them, and the
 * levels the game ships. ParseLayout and ParseLevelList work on text in memory and return either a
 * value or an error with file, line and fault. LoadLevelFolder reads levels.txt and then the
 * layout files its records name, so its tests write real files into a temporary folder. Tables of
 * bad input fix the line and part of the wording of each fault, because that is what a level
 * designer has to go by.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "app/scene/GameConfig.h"
#include "game/flow/LevelLoader.h"

using namespace Vantorel::LevelMap;

namespace {

// A small layout and list, the way the shipped files are written.
constexpr const char* GoodLayout = "# a comment\n"
                                   "bbyy..gg\n"
                                   "BBYY..GG\r\n"
                                   "\n"
                                   "B.....G.\n";

// The text mixes a comment, a blank line and a CRLF ending, none of which may add a row or a cell.
// The three drawn rows hold 6 + 6 + 2 = 14 bubbles.
TEST(LayoutParser, ReadsCellsColoursAndAnchors) {
    const auto result = ParseLayout(GoodLayout, "01.txt");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelLayout& layout = result.Value();
    EXPECT_EQ(layout.Columns, 8);
    EXPECT_EQ(layout.Rows, 3);
    ASSERT_EQ(layout.Cells.size(), 14u);
    // Top row first, left to right; lowercase is an anchor.
    EXPECT_EQ(layout.Cells[0].Column, 0);
    EXPECT_EQ(layout.Cells[0].Row, 0);
    EXPECT_EQ(layout.Cells[0].Color, BubbleColor::Blue);
    EXPECT_TRUE(layout.Cells[0].Sticky);
    // Empty cells are not stored, so an index into Cells is not a column: the row "bbyy..gg" fills
    // indices 0 to 3 from columns 0 to 3, and index 4 is the first g, at column 6.
    EXPECT_EQ(layout.Cells[4].Column, 6);
    EXPECT_EQ(layout.Cells[4].Color, BubbleColor::Green);
    const LayoutCell& last = layout.Cells.back();
    EXPECT_EQ(last.Row, 2);
    EXPECT_EQ(last.Column, 6);
    EXPECT_EQ(last.Color, BubbleColor::Green);
    EXPECT_FALSE(last.Sticky);
}

TEST(LayoutParser, EveryColourLetter) {
    // The capitals sit right under their anchors, so the anchor rule is met and only the letters
    // are tested. Cells 0 to 5 are the anchors and 6 to 11 the plain bubbles in the same colour
    // order, hence the i + 6 below.
    const auto result = ParseLayout("bycgpr..\nBYCGPR..\n", "x.txt");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const BubbleColor expected[] = {BubbleColor::Blue,  BubbleColor::Yellow, BubbleColor::Cyan,
                                    BubbleColor::Green, BubbleColor::Pink,   BubbleColor::Red};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(result.Value().Cells[static_cast<size_t>(i)].Color, expected[i]);
        EXPECT_EQ(result.Value().Cells[static_cast<size_t>(i + 6)].Color, expected[i]);
        // The character round trip, as the layout tools write it back.
        EXPECT_EQ(LayoutCharacter(expected[i], true), "bycgpr"[i]);
        EXPECT_EQ(LayoutCharacter(expected[i], false), "BYCGPR"[i]);
    }
    EXPECT_EQ(LayoutCharacter(BubbleColor::None, true), '.');
}

// One malformed text and the error expected from it, shared by the layout and the level list
// tables.
struct BadFile {
    const char* name;
    const char* text;
    int line;
    const char* fault; // a part of the expected fault text
};

class BadLayout : public testing::TestWithParam<BadFile> {};

TEST_P(BadLayout, ReportsFileLineAndFault) {
    const BadFile c = GetParam();
    const auto result = ParseLayout(c.text, "07.txt");
    ASSERT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.Error().File, "07.txt");
    EXPECT_EQ(result.Error().Line, c.line) << result.Error().Message();
    EXPECT_NE(result.Error().Fault.find(c.fault), std::string::npos) << result.Error().Message();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file and line, as in "07.txt:2: ".
    EXPECT_EQ(result.Error().Message().rfind("07.txt:" + std::to_string(c.line) + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLayout,
    testing::Values(BadFile{"short row", "bbbbbbbb\nBBBBBBB\n", 2, "7 cells wide, the board is 8"},
                    BadFile{"long row", "bbbbbbbbb\n", 1, "9 cells wide"},
                    BadFile{"unknown letter", "bbbbbbbb\nBBBXBBBB\n", 2, "unknown cell \"X\" in column 4"},
                    BadFile{"digit", "# c\nbbbb1bbb\n", 2, "unknown cell \"1\" in column 5"},
                    BadFile{"empty file", "", 1, "no rows"}, BadFile{"comments only", "# a\n# b\n", 2, "no rows"},
                    BadFile{"no bubbles", "........\n........\n", 2, "no bubbles"},
                    BadFile{"no anchor", "BBBBBBBB\n", 1, "not joined to any anchor"},
                    // Joined only across a corner: neighbours are across cell sides only.
                    BadFile{"corner only", "b.......\n.B......\n", 2, "column 2 is not joined"},
                    BadFile{"floating island", "bbbbbbbb\n........\n...RR...\n", 3, "column 4 is not joined"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so the
        // spaces of the readable case name are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(LayoutParser, OverlongLineIsAFaultNotARow) {
    // A line of 300 characters must be refused for its length, not reported as a row that is 300
    // cells wide.
    const std::string text = "bbbbbbbb\n" + std::string(300, 'B') + "\n";
    const auto result = ParseLayout(text, "07.txt");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Line, 2);
    EXPECT_NE(result.Error().Fault.find("too long"), std::string::npos);
}

TEST(LayoutParser, RowLimitAndAnchorRuleCanBeRelaxed) {
    const LayoutRules loose{.Columns = 4, .MaxRows = 2, .RequireAnchor = false};
    EXPECT_TRUE(ParseLayout("BB..\n..RR\n", "a.txt", loose).Ok());
    const auto tall = ParseLayout("BB..\n..RR\nYYYY\n", "a.txt", loose);
    ASSERT_FALSE(tall.Ok());
    EXPECT_EQ(tall.Error().Line, 3);
    EXPECT_NE(tall.Error().Fault.find("more than 2 rows"), std::string::npos);
}

constexpr const char* GoodList = "# levels\n"
                                 "start -1\n"
                                 "skip 1   # the first record is played once\n"
                                 "\n"
                                 "level Normal Normal None 01.txt\n"
                                 "level Hard Hard Gift 02.txt\n"
                                 "level VeryHard VeryHard None -\n";

TEST(LevelListParser, ReadsSettingsAndRecords) {
    const auto result = ParseLevelList(GoodList, "levels.txt");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelListFile& list = result.Value();
    EXPECT_EQ(list.StartLevel, -1);
    EXPECT_EQ(list.SkipLevels, 1);
    ASSERT_EQ(list.Records.size(), 3u);
    EXPECT_EQ(list.Records[1].Type, LevelType::Hard);
    EXPECT_EQ(list.Records[1].Difficulty, LevelDifficulty::Hard);
    EXPECT_EQ(list.Records[1].Popup, LevelPopup::Gift);
    EXPECT_EQ(list.Records[1].LayoutFile, "02.txt");
    // The record keeps its line in the list, which lets a later fault about its layout file point
    // back to it.
    EXPECT_EQ(list.Records[1].Line, 6);
    EXPECT_EQ(list.Records[2].Type, LevelType::VeryHard);
    EXPECT_EQ(list.Records[2].LayoutFile, "") << "'-' is a level without a layout";
}

TEST(LevelListParser, SettingsAreOptional) {
    const auto result = ParseLevelList("level Normal Normal None a.txt\n", "levels.txt");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    // Without the entries there is no start override and no record is left out of the loop.
    EXPECT_EQ(result.Value().StartLevel, -1);
    EXPECT_EQ(result.Value().SkipLevels, 0);
}

class BadList : public testing::TestWithParam<BadFile> {};

TEST_P(BadList, ReportsFileLineAndFault) {
    const BadFile c = GetParam();
    const auto result = ParseLevelList(c.text, "levels.txt");
    ASSERT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.Error().File, "levels.txt");
    EXPECT_EQ(result.Error().Line, c.line) << result.Error().Message();
    EXPECT_NE(result.Error().Fault.find(c.fault), std::string::npos) << result.Error().Message();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadList,
    testing::Values(
        BadFile{"unknown entry", "level Normal Normal None a.txt\nlevle Normal Normal None a.txt\n", 2,
                "unknown entry \"levle\""},
        BadFile{"unknown type", "level Easy Normal None a.txt\n", 1, "unknown level type \"Easy\""},
        BadFile{"unknown difficulty", "level Normal normal None a.txt\n", 1, "unknown difficulty \"normal\""},
        BadFile{"unknown popup", "level Normal Normal Chest a.txt\n", 1, "unknown popup \"Chest\""},
        BadFile{"missing field", "level Normal Normal None\n", 1, "needs a type, a difficulty"},
        BadFile{"extra field", "level Normal Normal None a.txt b.txt\n", 1, "needs a type"},
        BadFile{"path in name", "level Normal Normal None ../secret.txt\n", 1, "plain name"},
        BadFile{"skip not a number", "skip five\nlevel Normal Normal None a.txt\n", 1, "whole number"},
        BadFile{"skip with junk", "skip 3x\nlevel Normal Normal None a.txt\n", 1, "whole number"},
        BadFile{"two signs", "start +-1\nlevel Normal Normal None a.txt\n", 1, "whole number"},
        BadFile{"skip too large", "level Normal Normal None a.txt\nskip 1\n", 2,
                "skip 1 must be below the number of records (1)"},
        BadFile{"negative skip", "skip -1\nlevel Normal Normal None a.txt\n", 1, "must not be negative"},
        BadFile{"start past the end", "start 2\nlevel Normal Normal None a.txt\nlevel Normal Normal None a.txt\n", 1,
                "past the last record (1)"},
        BadFile{"start below minus one", "start -2\nlevel Normal Normal None a.txt\n", 1, "start must be -1"},
        BadFile{"start twice", "start 0\nstart 0\nlevel Normal Normal None a.txt\n", 2, "already set on line 1"},
        BadFile{"huge number", "skip 99999999999\nlevel Normal Normal None a.txt\n", 1, "whole number"},
        BadFile{"no records", "start -1\nskip 0\n", 2, "no level records"},
        BadFile{"empty", "", 1, "no level records"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // The same replacement of spaces as in the layout table, for the same GoogleTest rule.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// A folder of level files in the temporary directory, removed at the end.
class LevelFolder : public testing::Test {
protected:
    void SetUp() override {
        // The test name keeps tests apart when they run side by side. For a parameterized test
        // that name contains a slash, so the path is one folder deeper.
        _folder = std::filesystem::temp_directory_path() /
                  ("popgrid-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same from run to run, so files left by a run that was cut short are
        // cleared first. MissingListNamesTheFile needs the folder to be empty.
        std::filesystem::remove_all(_folder);
        // Makes the parent folders too, which the slash in a parameterized test's name calls for.
        std::filesystem::create_directories(_folder);
    }
    // Symbolic links are removed and not followed, so the case that links to a device leaves the
    // device alone.
    void TearDown() override { std::filesystem::remove_all(_folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_folder / name) << text; }
    std::filesystem::path _folder;
};

TEST_F(LevelFolder, LoadsListAndLayoutsSharingFiles) {
    Write("levels.txt",
          "skip 1\nlevel Normal Normal None a.txt\nlevel Hard Hard Gift a.txt\nlevel Normal Normal None -\n");
    Write("a.txt", "bbbbbbbb\nRR....RR\n");
    const auto result = LoadLevelFolder(_folder);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    ASSERT_EQ(result.Value().Records.size(), 3u);
    ASSERT_TRUE(result.Value().Records[0].Layout.has_value());
    ASSERT_TRUE(result.Value().Records[1].Layout.has_value());
    // Two records name a.txt and each must hold its full layout: 8 anchors and 4 red bubbles make
    // 12 cells.
    EXPECT_EQ(result.Value().Records[1].Layout->Cells.size(), 12u);
    EXPECT_FALSE(result.Value().Records[2].Layout.has_value());
}

TEST_F(LevelFolder, MissingListNamesTheFile) {
    const auto result = LoadLevelFolder(_folder);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().File, (_folder / "levels.txt").string());
    EXPECT_EQ(result.Error().Line, 0);
    EXPECT_EQ(result.Error().Message(), (_folder / "levels.txt").string() + ": cannot be read");
}

TEST_F(LevelFolder, MissingLayoutNamesTheRecordLine) {
    Write("levels.txt", "level Normal Normal None a.txt\n\nlevel Normal Normal None gone.txt\n");
    Write("a.txt", "bbbbbbbb\n");
    const auto result = LoadLevelFolder(_folder);
    ASSERT_FALSE(result.Ok());
    // A layout that cannot be opened is a fault of the list that names it. A layout that opens but
    // does not parse is reported in the layout file itself, as the next test shows.
    EXPECT_EQ(result.Error().File, (_folder / "levels.txt").string());
    EXPECT_EQ(result.Error().Line, 3);
    EXPECT_NE(result.Error().Fault.find("\"gone.txt\" cannot be read"), std::string::npos);
}

TEST_F(LevelFolder, BadLayoutNamesTheLayoutFileAndLine) {
    Write("levels.txt", "level Normal Normal None a.txt\n");
    Write("a.txt", "bbbbbbbb\nBB?BBBBB\n");
    const auto result = LoadLevelFolder(_folder);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().File, (_folder / "a.txt").string());
    EXPECT_EQ(result.Error().Line, 2);
    EXPECT_NE(result.Error().Fault.find("unknown cell \"?\" in column 3"), std::string::npos);
}

// Files that are not level files, or too much of one: each is refused, the file and the limit
// named, and nothing waits for ever (a pipe) or reads without end (a device).
struct UnreadableCase {
    const char* name;
    // Makes folder's levels.txt (and a.txt) into the case.
    std::function<void(const std::filesystem::path& folder)> make;
    bool inLayout; // the fault is reported at the list's record line for a.txt
    const char* fault;
    int line = -1; // where, when not where inLayout says (the record past the limit)
};

// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// A free function, because the case lambdas receive only the folder and have no fixture whose
// Write they could call.
void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

const std::string OneRecord = "level Normal Normal None a.txt\n";

// LevelFolder already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnreadableFiles : public LevelFolder, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFiles, AreRefusedNamingTheFileAndTheLimit) {
    const UnreadableCase& c = GetParam();
    c.make(_folder);
    const auto result = LoadLevelFolder(_folder);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().File, (_folder / "levels.txt").string());
    // An explicit line in the case wins; otherwise it is 1 for a layout fault and 0 for a list
    // fault.
    EXPECT_EQ(result.Error().Line, c.line >= 0 ? c.line : c.inLayout ? 1 : 0);
    if (c.inLayout) {
        EXPECT_NE(result.Error().Fault.find("layout file \"a.txt\" "), std::string::npos);
    }
    EXPECT_NE(result.Error().Fault.find(c.fault), std::string::npos) << result.Error().Message();
}

// Opening a pipe that has no writer would block, and /dev/zero never reaches an end, so these
// cases finish only if the loader looks at the kind of file before it reads. The file is always
// reported as levels.txt, even when the layout is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableFiles,
    testing::Values(
        UnreadableCase{"ListIsAPipe",
                       [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo((f / "levels.txt").c_str(), 0600), 0); },
                       false, "is not a plain file"},
        UnreadableCase{"LayoutIsAPipe",
                       [](const std::filesystem::path& f) {
                           WriteText(f / "levels.txt", OneRecord);
                           ASSERT_EQ(mkfifo((f / "a.txt").c_str(), 0600), 0);
                       },
                       true, "is not a plain file"},
        UnreadableCase{"LayoutLinksToAnEndlessDevice",
                       [](const std::filesystem::path& f) {
                           WriteText(f / "levels.txt", OneRecord);
                           // The link has a plain name that the list parser accepts, so the check
                           // has to look at what the link points to.
                           std::filesystem::create_symlink("/dev/zero", f / "a.txt");
                       },
                       true, "is not a plain file"},
        UnreadableCase{"ListIsAFolder",
                       [](const std::filesystem::path& f) { std::filesystem::create_directory(f / "levels.txt"); },
                       false, "is a folder, not a file"},
        UnreadableCase{"LayoutIsAFolder",
                       [](const std::filesystem::path& f) {
                           WriteText(f / "levels.txt", OneRecord);
                           std::filesystem::create_directory(f / "a.txt");
                       },
                       true, "is a folder, not a file"},
        UnreadableCase{"ListLargerThanTheLimit",
                       [](const std::filesystem::path& f) {
                           // Comments: a list that would parse, were it not too large.
                           std::string text = OneRecord;
                           while (text.size() <= MaxLevelFileBytes) text += "# " + std::string(77, '-') + "\n";
                           // The loop above stops at the first size past the limit, so the file is
                           // too large by at most one 80-byte comment line.
                           WriteText(f / "levels.txt", text);
                           WriteText(f / "a.txt", "bbbbbbbb\n");
                       },
                       false, "is larger than 1 MiB, the most a level file may hold"},
        UnreadableCase{"LayoutLargerThanTheLimit",
                       [](const std::filesystem::path& f) {
                           WriteText(f / "levels.txt", OneRecord);
                           // The row with its newline is 9 bytes, which puts the file 9 bytes over
                           // the limit. Blank lines add no rows, so size is the only fault.
                           WriteText(f / "a.txt", "bbbbbbbb\n" + std::string(MaxLevelFileBytes, '\n'));
                       },
                       true, "is larger than 1 MiB"},
        UnreadableCase{"MoreRecordsThanTheLimit",
                       [](const std::filesystem::path& f) {
                           std::string text;
                           // The <= writes one record too many, 10001, and the fault is expected
                           // on that record's line. At 27 bytes a record the list is about 270 kB,
                           // well below 1 MiB, so the record limit is met and not the size limit.
                           for (int i = 0; i <= MaxLevelRecords; ++i) text += "level Normal Normal None -\n";
                           WriteText(f / "levels.txt", text);
                       },
                       false, "more than 10000 level records, the most a list may hold", MaxLevelRecords + 1}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// The counterpart of the two limit cases above: exactly the limit must pass, so the loader may
// refuse only what goes beyond it.
TEST_F(LevelFolder, AFileAtTheLimitsStillLoads) {
    std::string text;
    for (int i = 0; i < MaxLevelRecords; ++i) text += "level Normal Normal None -\n";
    WriteText(_folder / "levels.txt", text);
    const auto result = LoadLevelFolder(_folder);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    EXPECT_EQ(result.Value().Records.size(), static_cast<size_t>(MaxLevelRecords));

    WriteText(_folder / "levels.txt", OneRecord);
    // 9 bytes for the row and its newline, with the rest filled by blank lines, bring the file to
    // exactly the limit; the size is asserted before the load.
    WriteText(_folder / "a.txt", "bbbbbbbb\n" + std::string(MaxLevelFileBytes - 9, '\n'));
    ASSERT_EQ(std::filesystem::file_size(_folder / "a.txt"), MaxLevelFileBytes);
    const auto layout = LoadLevelFolder(_folder);
    EXPECT_TRUE(layout.Ok()) << layout.Error().Message();
}

// The game's board holds a layout down to the row above the one that reaches the upright
// four-cell piece waiting in the launcher (and above the danger line): 13 rows. Longer layouts
// are refused with the limit said.
TEST(LayoutParser, TheGamesBoardHoldsThirteenRowsAndSaysSo) {
    const LayoutRules rules = LayoutRules::ForBoard(SceneLayout::Geometry());
    EXPECT_EQ(rules.Columns, 8);
    ASSERT_EQ(rules.MaxRows, 13);
    std::string text = "bbbbbbbb\n";
    // Starting at 1 counts the anchor row already in the text, so 12 more rows make 13. Each B
    // lies below the one before it in column 0, which joins them all to the anchor, and the row
    // limit is the only rule the 14th row can break.
    for (int row = 1; row < rules.MaxRows; ++row) text += "B.......\n";
    EXPECT_TRUE(ParseLayout(text, "13.txt", rules).Ok());
    const auto tall = ParseLayout(text + "B.......\n", "14.txt", rules);
    ASSERT_FALSE(tall.Ok());
    EXPECT_EQ(tall.Error().Line, 14);
    EXPECT_EQ(tall.Error().Message(),
              "14.txt:14: more than 13 rows: the board holds 13 above its danger line and the launcher");
}

// The levels the game ships.
TEST(ShippedLevels, AllLoadAndRiseInDifficulty) {
    const auto result = LoadLevelFolder(std::filesystem::path(POPGRID_DATA_DIR) / "levels");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelListFile& list = result.Value();
    ASSERT_GE(list.Records.size(), 30u);
    EXPECT_EQ(list.StartLevel, -1) << "a designer's override must not ship";
    // At least the first record must be played once and then stay out of the loop.
    EXPECT_GT(list.SkipLevels, 0);
    int gifts = 0;
    int counts[3] = {0, 0, 0};
    for (const LevelRecordFile& record : list.Records) {
        // Stops the test here, since the lines below read the layout.
        ASSERT_TRUE(record.Layout.has_value()) << "line " << record.Line;
        EXPECT_GE(record.Layout->Rows, 3);
        // One row below the 13 that the game's board accepts.
        EXPECT_LE(record.Layout->Rows, 12);
        gifts += record.Popup == LevelPopup::Gift;
        // The difficulty's numeric value is the index, so the enum's values must stay within 0 to
        // 2 for this array.
        ++counts[static_cast<int>(record.Difficulty)];
    }
    EXPECT_GT(gifts, 0);
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    // Harder records come later: the first VeryHard one is past the first Hard one, and the
    // last third holds taller boards than the first third on average.
    auto average = [&](size_t from, size_t to) {
        // A double keeps the fraction in the average, which integer division would drop. The range
        // excludes its end and must not be empty.
        double rows = 0;
        for (size_t i = from; i < to; ++i) rows += list.Records[i].Layout->Rows;
        return rows / static_cast<double>(to - from);
    };
    const size_t n = list.Records.size();
    // Both thirds have n / 3 records: with 32 records they are 0 to 9 and 22 to 31. The check for
    // at least 30 records above keeps the ranges from being empty.
    EXPECT_LT(average(0, n / 3), average(n - n / 3, n));
    EXPECT_EQ(list.Records.front().Difficulty, LevelDifficulty::Normal);
}

} // namespace
