#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

/// An authored event: a list of callbacks wired by the scene assembly and raised by a component.
/// Listeners added with a target object follow that object into copies made by `Instantiate`.
template <class... Args>
class Event {
public:
    /// Adds a free callback (kept as it is when the owner is copied).
    void AddListener(std::function<void(Args...)> callback) {
        _listeners.push_back({nullptr, {}, nullptr, std::move(callback)});
    }

    /// Adds a member function of target; a copy of the owner's tree calls the copy of target.
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        _listeners.push_back({target,
                              target->LifeToken(),
                              [method](Object* o, Args... args) { (static_cast<T*>(o)->*method)(args...); },
                              {}});
    }

    /// Adds a callback that receives target (remapped into copies) as its first argument.
    template <class T, class F>
    void AddListener(T* target, F callback) {
        _listeners.push_back({target,
                              target->LifeToken(),
                              [callback](Object* o, Args... args) { callback(static_cast<T*>(o), args...); },
                              {}});
    }

    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    /// Calls every listener in the order added. Listeners added while raising wait for the next raise.
    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (const auto& l : copy) {
            if (l.target) {
                if (*l.life) l.bound(l.target, args...);
            } else if (l.free) {
                l.free(args...);
            }
        }
    }

    /// Used by copies: points targeted listeners at the copies of their targets.
    template <class Map>
    void Remap(const Map& map) {
        for (auto& l : _listeners)
            if (l.target) {
                l.target = map.Find(l.target);
                l.life = l.target->LifeToken();
            }
    }

private:
    struct Listener {
        Object* target;
        std::shared_ptr<const bool> life;
        std::function<void(Object*, Args...)> bound;
        std::function<void(Args...)> free;
    };
    std::vector<Listener> _listeners;
};

} // namespace Engine
