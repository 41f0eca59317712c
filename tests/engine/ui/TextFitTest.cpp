// A label's text fitted to its rectangle: shrunk until its longest word fits, broken only at
// spaces.
#include <gtest/gtest.h>

#include "engine/ui/TextFit.h"

using namespace Engine;

namespace {

// A monospaced font: every character half the size wide.
int HalfEm(std::string_view text, int size) { return static_cast<int>(text.size()) * size / 2; }

// HalfEm makes the widths easy to check by hand: COLOUR is 48 wide at size 16 and 51 at 17, so a
// width of 50 gives 16. VERY HARD on one line is 58 wide at 13 and 63 at 14, so 60 gives 13. A
// line may fill the width exactly, as "goals before" does with 12 characters at size 10.
TEST(TextFitTest, ALabelShrinksUntilItsLongestWordFitsAndBreaksOnlyAtSpaces) {
    struct Case {
        const char* what;
        const char* text;
        float width, height;
        int size;
        FittedText fitted;
    };
    const Case cases[] = {
        {"fits as it is", "TURN", 100, 20, 20, {{"TURN"}, 20}},
        {"one word too wide shrinks whole", "COLOUR", 50, 20, 20, {{"COLOUR"}, 16}},
        {"two words on two lines when the box is tall", "VERY HARD", 60, 60, 20, {{"VERY", "HARD"}, 20}},
        {"two words on one line, smaller, when it is not", "VERY HARD", 60, 30, 20, {{"VERY HARD"}, 13}},
        {"lines as full as the width allows",
         "Reach the goals before",
         60,
         200,
         10,
         {{"Reach the", "goals before"}, 10}},
        {"a newline always breaks", "A\nB C", 100, 100, 10, {{"A", "B C"}, 10}},
        {"spaces kept as written on one line", "NEXT  GO", 100, 20, 10, {{"NEXT  GO"}, 10}},
        {"no room at all: the smallest size", "WORD", 1, 1, 5, {{"WORD"}, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedText fitted = FitText(c.text, c.width, c.height, c.size, HalfEm);
        // Size 1 is the floor even when the text still overflows: WORD is 2 wide there in a box of
        // 1.
        EXPECT_EQ(fitted.Size, c.fitted.Size);
        EXPECT_EQ(fitted.Lines, c.fitted.Lines);
    }
}

} // namespace
