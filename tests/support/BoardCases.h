#pragma once
// Boards drawn as rows (the fixture's and the level files' format) for the board model, and
// the table of landings the board's resolution is tested with, shared by the resolution's tests
// and the model's.
#include <string>
#include <vector>

#include "game/board/BoardModel.h"
#include "tests/support/SceneFixture.h"

/// One landing on a board drawn as rows, and what it leaves.
struct LandingCase {
    const char* name;
    Rows layout;
    std::vector<LandingCell> landing;
    int removed; // the "DestroyBubbles x{n}" count, 0 when nothing goes
    Rows after;  // the board once the pops and falls are over
};

void PrintTo(const LandingCase& c, std::ostream* os);

/// The resolution's landings: groups, rows, both at once, falls, and landings that remove nothing.
const std::vector<LandingCase>& ResolutionLandings();

/// A board model of rows drawn top row first (as wide as the rows), with room for extra rows
/// below them.
BoardModel ModelOf(const Rows& rows, int extraRows = 8, int dangerRow = 14);
/// The first count rows of a model, drawn as the fixture draws the board.
Rows RowsOf(const BoardModel& model, int count);
/// A landing's cells as new bubbles of the model.
std::vector<BoardBubble> ModelLanding(const std::vector<LandingCell>& cells);
