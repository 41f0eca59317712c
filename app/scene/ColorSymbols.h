#pragma once
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

/// The colour-blind aid: a small white symbol on every bubble and shape cell, one shape per
/// colour, switched by the stored setting "Symbols" (off unless stored as 1).
namespace ColorSymbols {

/// The stored key of the switch.
inline constexpr std::string_view Key = "Symbols";

/// Whether the stored switch is on.
bool Stored();
/// Whether the symbols are shown now (the last `Apply`).
bool Shown();
/// Shows (on) or hides the symbols on the bubble materials, one per `BubbleColor` value (entry 0,
/// the neutral look, never gets one).
void Apply(const std::vector<Engine::MaterialPtr>& materials, bool on);

} // namespace ColorSymbols
