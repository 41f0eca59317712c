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
    const std::type_info* type = &typeid(*component);
    for (const Known& k : known)
        if (k.type == type)
            return k.offset == NotUi ? nullptr
                                     : reinterpret_cast<UiComponent*>(reinterpret_cast<char*>(component) + k.offset);
    auto* ui = dynamic_cast<UiComponent*>(component);
    known.push_back({type, ui ? reinterpret_cast<char*>(ui) - reinterpret_cast<char*>(component) : NotUi});
    return ui;
}

} // namespace Engine
