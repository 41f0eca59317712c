#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {

/// While a tree is copied: maps every node and component of the original to its copy, so that
/// references inside the copy can be pointed into the copy. References to objects outside the
/// copied tree are kept as they are.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }

    /// The copy of object, or object itself when it lies outside the copied tree.
    Object* Find(Object* object) const {
        auto it = _map.find(object);
        return it == _map.end() ? object : it->second;
    }

    template <class T>
    void Remap(T*& ref) const {
        if (!ref) return;
        auto it = _map.find(static_cast<const Object*>(ref));
        if (it != _map.end()) ref = static_cast<T*>(it->second);
    }
    template <class T>
    void Remap(std::vector<T*>& refs) const {
        for (auto& r : refs) Remap(r);
    }
    template <class... Args>
    void Remap(Event<Args...>& event) const {
        event.Remap(*this);
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

} // namespace Engine
