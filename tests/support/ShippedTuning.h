#pragma once
// The designers' numbers of data/tuning.txt, read once, for tests and benchmarks that play with
// the game's own tuning.
#include <memory>

struct GameTuning;

namespace TestSupport {
/// The shipped tuning file, parsed once (a broken file fails the test that asks, and gives an
/// empty tuning).
std::shared_ptr<const GameTuning> ShippedTuning();
} // namespace TestSupport
