// The program's arguments: every flag, its value checks and the messages a bad one gives.
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

namespace {

// Runs ParseCommandLine over two tables of argument strings and checks the options or the error
// text it gives back. A row's string is cut into words by Split, parsed, and compared with a full
// CommandLine in the good table or with an exact message in the bad one. With builds the expected
// options from a default CommandLine, so a good row also checks that compared fields it doesn't
// set keep their defaults. Rows can't hold an empty word, so the last test hands its words to the
// parser directly.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> out;
    // Reading with >> skips any run of whitespace, so "" gives no words at all and quotes have no
    // meaning: a value with a space in it can't be written in a row.
    for (std::string w; words >> w;) out.push_back(w);
    return out;
}

// What a good command line gives, written as the fields that differ from the defaults.
struct GoodCase {
    const char* args;
    // A complete CommandLine, defaults included, not only the fields the row names.
    CommandLine want;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failing row would be shown as raw bytes instead of its arguments.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << "'" << c.args << "'"; }

// Takes a plain function pointer, which a lambda converts to only if it captures nothing; the rows
// therefore write their values as constants.
CommandLine With(void (*set)(CommandLine&)) {
    CommandLine cl;
    set(cl);
    return cl;
}

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, GivesTheOptions) {
    const GoodCase& c = GetParam();
    std::string error;
    const auto got = ParseCommandLine(Split(c.args), error);
    // ASSERT stops the test here on a refusal, since the lines below dereference the result; the
    // parser's own message is printed with the failure.
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(error, "");
    const CommandLine& w = c.want;
    // Compared field by field, so a failure names the option that differs. A field added to
    // CommandLine goes unchecked until it gets a line here.
    EXPECT_EQ(got->RunMode, w.RunMode);
    EXPECT_EQ(got->WithBot, w.WithBot);
    EXPECT_EQ(got->Levels, w.Levels);
    EXPECT_EQ(got->Seed, w.Seed);
    EXPECT_EQ(got->ReportFile, w.ReportFile);
    EXPECT_EQ(got->ScreenshotFile, w.ScreenshotFile);
    EXPECT_EQ(got->Width, w.Width);
    EXPECT_EQ(got->Height, w.Height);
    EXPECT_EQ(got->Frames, w.Frames);
    EXPECT_EQ(got->DataFolder, w.DataFolder);
    EXPECT_EQ(got->Verbose, w.Verbose);
    EXPECT_EQ(got->QuitAfter, w.QuitAfter);
    EXPECT_EQ(got->Help, w.Help);
    EXPECT_EQ(got->EditFile, w.EditFile);
    EXPECT_EQ(got->Runs, w.Runs);
    EXPECT_EQ(got->Jobs, w.Jobs);
    EXPECT_EQ(got->Skill, w.Skill);
    // The level range is compared for balance rows only. "--levels 5 --levels 7", for one, checks
    // that Levels is 7 and says nothing about FirstLevel or LastLevel.
    if (w.RunMode == CommandLine::Mode::Balance) {
        EXPECT_EQ(got->FirstLevel, w.FirstLevel);
        EXPECT_EQ(got->LastLevel, w.LastLevel);
    }
}

using Mode = CommandLine::Mode;

// The first row has no words and so pins the defaults. Repeating a flag is allowed: the later
// value wins, as 7 does over 5.
INSTANTIATE_TEST_SUITE_P(
    Flags, GoodCommandLine,
    testing::Values(
        GoodCase{"", CommandLine{}}, GoodCase{"--help", With([](CommandLine& c) { c.Help = true; })},
        GoodCase{"-h", With([](CommandLine& c) { c.Help = true; })},
        GoodCase{"--bot --help", With([](CommandLine& c) { c.Help = true, c.WithBot = true; })},
        GoodCase{"--headless --bot", With([](CommandLine& c) { c.RunMode = Mode::Headless, c.WithBot = true; })},
        GoodCase{"--bot --headless --bot", With([](CommandLine& c) { c.RunMode = Mode::Headless, c.WithBot = true; })},
        GoodCase{"--bot", With([](CommandLine& c) { c.WithBot = true; })},
        GoodCase{"--verbose", With([](CommandLine& c) { c.Verbose = true; })},
        GoodCase{"--headless --bot --levels 3 --seed 4294967295 --report r.json", With([](CommandLine& c) {
                     // 4294967295 is the largest 32-bit unsigned value and still accepted; the bad
                     // table has 4294967296, one more, refused.
                     c.RunMode = Mode::Headless, c.WithBot = true, c.Levels = 3, c.Seed = 4294967295u;
                     c.ReportFile = "r.json";
                 })},
        GoodCase{"--levels 1000000000 --seed 0", With([](CommandLine& c) { c.Levels = 1000000000, c.Seed = 0; })},
        GoodCase{"--levels 5 --levels 7", With([](CommandLine& c) { c.Levels = 7; })},
        GoodCase{"--screenshot s.png --size 16x8192 --frames 0 --bot", With([](CommandLine& c) {
                     // Both ends of the allowed side length in one size; 15 and 8193 are refused
                     // in the bad table.
                     c.RunMode = Mode::Screenshot, c.ScreenshotFile = "s.png", c.Width = 16, c.Height = 8192;
                     // Zero frames is a valid count, while --levels and --quit-after start at 1.
                     c.Frames = 0, c.WithBot = true;
                 })},
        // A screenshot is taken without a window whatever else is asked.
        GoodCase{"--headless --screenshot s.png",
                 With([](CommandLine& c) { c.RunMode = Mode::Screenshot, c.ScreenshotFile = "s.png"; })},
        GoodCase{"--data /tmp/d --quit-after 1",
                 With([](CommandLine& c) { c.DataFolder = "/tmp/d", c.QuitAfter = 1; })},
        // The word after a flag that takes a value is its value, whatever it looks like.
        GoodCase{"--report --bot", With([](CommandLine& c) { c.ReportFile = "--bot"; })},
        GoodCase{"--data -x", With([](CommandLine& c) { c.DataFolder = "-x"; })},
        GoodCase{"--edit data/levels/05.txt",
                 With([](CommandLine& c) { c.RunMode = Mode::Edit, c.EditFile = "data/levels/05.txt"; })},
        GoodCase{"--edit 05.txt --screenshot e.png", With([](CommandLine& c) {
                     // Edit mode survives --screenshot, unlike headless mode in the row above,
                     // which gives way to it.
                     c.RunMode = Mode::Edit, c.EditFile = "05.txt", c.ScreenshotFile = "e.png";
                 })},
        GoodCase{"--balance --levels 3-7 --runs 4 --jobs 2 --skill casual --report r.html", With([](CommandLine& c) {
                     // "3-7" fills FirstLevel and LastLevel and leaves Levels at its default,
                     // which the comparison of Levels checks.
                     c.RunMode = Mode::Balance, c.FirstLevel = 3, c.LastLevel = 7, c.Runs = 4, c.Jobs = 2;
                     c.Skill = "casual", c.ReportFile = "r.html";
                 })},
        GoodCase{"--balance --levels 4 --report r.html", With([](CommandLine& c) {
                     // A single number N means levels 1 to N in balance mode, and Levels is set as
                     // well: 4 gives 1, 4 and 4.
                     c.RunMode = Mode::Balance, c.FirstLevel = 1, c.LastLevel = 4, c.Levels = 4,
                     c.ReportFile = "r.html";
                 })},
        GoodCase{"--balance --levels 6-6 --report r.html", With([](CommandLine& c) {
                     // A range may start and end on the same level: "6-6" is level 6 alone, where
                     // a plain "6" would mean 1 to 6.
                     c.RunMode = Mode::Balance, c.FirstLevel = 6, c.LastLevel = 6, c.ReportFile = "r.html";
                 })}));

struct BadCase {
    const char* args;
    // The whole message, compared for equality, so any change of wording in the parser has to be
    // made here too.
    const char* error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << "'" << c.args << "'"; }

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrong) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(ParseCommandLine(Split(c.args), error));
    EXPECT_EQ(error, c.error);
}

// Number rows sit just outside the limits, such as 0 and 1000000001 for --levels, or hold text
// that is not purely digits: "5x" and even "+5" are refused. A reversed range like "7-3" gets the
// same message as a bad number, with the whole word quoted.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadCommandLine,
    testing::Values(
        BadCase{"--headless", "--headless needs --bot: without a window only the bot can play"},
        BadCase{"--bogus", "unknown option '--bogus'"}, BadCase{"-x", "unknown option '-x'"},
        BadCase{"levels", "unknown option 'levels'"}, BadCase{"--", "unknown option '--'"},
        BadCase{"--levels", "--levels needs a number"}, BadCase{"--bot --frames", "--frames needs a number"},
        BadCase{"--seed", "--seed needs a number"}, BadCase{"--quit-after", "--quit-after needs a number"},
        BadCase{"--report", "--report needs a file name"}, BadCase{"--screenshot", "--screenshot needs a file name"},
        BadCase{"--data", "--data needs a folder"}, BadCase{"--size", "--size needs WxH"},
        BadCase{"--levels 0", "--levels: '0' is not a number in [1, 1000000000]"},
        BadCase{"--levels 1000000001", "--levels: '1000000001' is not a number in [1, 1000000000]"},
        BadCase{"--levels ten", "--levels: 'ten' is not a number in [1, 1000000000]"},
        BadCase{"--levels 5x", "--levels: '5x' is not a number in [1, 1000000000]"},
        BadCase{"--levels +5", "--levels: '+5' is not a number in [1, 1000000000]"},
        BadCase{"--frames -1", "--frames: '-1' is not a number in [0, 1000000000]"},
        BadCase{"--seed -1", "--seed: '-1' is not a number in [0, 4294967295]"},
        BadCase{"--seed 4294967296", "--seed: '4294967296' is not a number in [0, 4294967295]"},
        BadCase{"--quit-after 0", "--quit-after: '0' is not a number in [1, 1000000000]"},
        BadCase{"--size 540", "--size: '540' is not WxH with sides from 16 to 8192"},
        BadCase{"--size 15x960", "--size: '15x960' is not WxH with sides from 16 to 8192"},
        BadCase{"--size 540x8193", "--size: '540x8193' is not WxH with sides from 16 to 8192"},
        BadCase{"--size 540x", "--size: '540x' is not WxH with sides from 16 to 8192"},
        BadCase{"--size 540x960x2", "--size: '540x960x2' is not WxH with sides from 16 to 8192"},
        BadCase{"--edit", "--edit needs a layout file"},
        BadCase{"--balance --levels 3-7", "--balance needs --report FILE.html"},
        BadCase{"--headless --bot --levels 3-7",
                "--levels A-B is for --balance; a headless run plays --levels N from the stored level"},
        BadCase{"--balance --levels 7-3 --report r.html", "--levels: '7-3' is not a number in [1, 1000000000]"},
        BadCase{"--balance --levels 0-3 --report r.html", "--levels: '0-3' is not a number in [1, 1000000000]"},
        BadCase{"--balance --runs 0 --report r.html", "--runs: '0' is not a number in [1, 100000]"},
        BadCase{"--balance --skill good --report r.html", "--skill: 'good' is not expert or casual"}));

// An empty file name would fall back to the window, or to no report, without a word.
TEST(EmptyCommandLineValue, IsRefusedForTheFilesTheProgramWrites) {
    for (const char* flag : {"--screenshot", "--report"}) {
        // Fresh for each flag, so the message left by the first can't pass for the second's.
        std::string error;
        // --headless without --bot is an error of its own; giving both leaves the empty name as
        // the only fault.
        EXPECT_FALSE(ParseCommandLine({"--headless", "--bot", flag, ""}, error)) << flag;
        // The same message as when the flag is the last word and has no value at all.
        EXPECT_EQ(error, std::string(flag) + " needs a file name");
    }
}

} // namespace
