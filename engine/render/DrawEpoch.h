#pragma once
#include <cstdint>
#include <utility>

namespace Engine {

/// Counts the changes that can alter a drawn frame and that the scene's other counters miss:
/// the settings of renderers, materials, cameras, lines and particle systems (and particles that
/// move), the render settings, and the looks of UI graphics (colour, text, picture, group alpha,
/// outline). With `Node::ChangeEpoch` (placement, parent, order, active flag) and
/// `UiComponent::Epoch` (UI layout, components switched on or off) it tells whether a frame
/// built now could differ from the last one: while all three stand still, it cannot.
class DrawEpoch {
public:
    static std::uint64_t Value() { return _value; }
    static void Mark() { ++_value; }
    /// Gives a drawn setting its new value, counting a change only when the value differs.
    template <class T, class U>
    static void Set(T& field, U&& value) {
        if (field == value) return;
        field = std::forward<U>(value);
        Mark();
    }

private:
    static inline std::uint64_t _value = 0;
};

} // namespace Engine
