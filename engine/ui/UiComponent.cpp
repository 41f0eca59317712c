#include "engine/ui/UiComponent.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Node.h"

namespace Engine {

UiComponent* UiComponent::FindOn(const Node& node, UiKind kind) {
    for (int i = 0, n = node.ComponentCount(); i < n; ++i)
        if (UiComponent* ui = From(node.ComponentAt(i)); ui && ui->Kind() == kind) return ui;
    return nullptr;
}

UiComponent* UiComponent::From(Component* component) {
    if (!component) return nullptr;
    // Each concrete type sits at the same offset from its UiComponent part in every object, so the
    // offset found by one dynamic_cast serves every later object of that type. Types compare by the
    // address of their type_info, which is one object per type in the program.
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset; // NotUi: not a UI component
    };
    constexpr std::ptrdiff_t NotUi = PTRDIFF_MIN;
    static std::vector<Known> known;
    // The walks ask about a few dozen types millions of times: a small table by type answers
    // before the list is scanned.
    constexpr size_t Slots = 64;
    static Known recent[Slots] = {};
    const std::type_info* type = &typeid(*component);
    auto answer = [component](const Known& k) {
        return k.offset == NotUi ? nullptr
                                 : reinterpret_cast<UiComponent*>(reinterpret_cast<char*>(component) + k.offset);
    };
    Known& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots];
    if (slot.type == type) return answer(slot);
    for (const Known& k : known)
        if (k.type == type) {
            slot = k;
            return answer(k);
        }
    auto* ui = dynamic_cast<UiComponent*>(component);
    known.push_back({type, ui ? reinterpret_cast<char*>(ui) - reinterpret_cast<char*>(component) : NotUi});
    slot = known.back();
    return ui;
}

} // namespace Engine
