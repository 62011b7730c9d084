#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A weak reference to a game object or component. It reads as empty (null) once its object
// has been destroyed, so it is the only kind of pointer to keep across frames: in component
// fields, routines, tweens and callbacks. Check it at every use; after a wait, check again.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), life(object ? object->Life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), life(ptr ? ptr->Life() : nullptr) {}

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return (life && life->IsAlive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    // Two references are equal when they name the same live object (or are both empty).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeBlock> life;
};

// Presence test for raw pointers that may name a destroyed object (e.g. a static instance).
template <class T>
bool IsPresent(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace Engine
