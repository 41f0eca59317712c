#pragma once
#include <memory>

namespace Engine {

/// Base of everything that lives in a scene (nodes and components). Its life token lets
/// `Weak<T>` tell whether the object still exists after a deferred destruction.
class Object {
public:
    Object() : _life(std::make_shared<bool>(true)) {}
    Object(const Object&) : _life(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *_life = false; }

    /// Shared flag that turns false when this object is deleted.
    std::shared_ptr<const bool> LifeToken() const { return _life; }

private:
    std::shared_ptr<bool> _life;
};

/// A reference that knows when its object is gone, like the "missing" references of the scene.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : _ptr(object), _life(object ? object->LifeToken() : nullptr) {} // NOLINT
    /// The object, or nullptr once it has been destroyed.
    T* Get() const { return (_life && *_life) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const bool> _life;
};

} // namespace Engine
