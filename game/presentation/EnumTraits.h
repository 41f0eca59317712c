#pragma once

namespace Helper {

/// Tells `Utils::GetEnums` which values an enumeration has: specialise it beside the
/// enumeration with the first and last numeric values of a run without gaps, e.g.
///     template <> struct Helper::EnumTraits<BubbleColor> { static constexpr int First = 0, Last = 6; };
template <class T>
struct EnumTraits;

} // namespace Helper
