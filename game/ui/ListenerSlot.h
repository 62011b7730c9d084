#pragma once
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace UISystems {

// A notification with room for one listener, which takes the slot by assignment: a later
// listener replaces an earlier one. The slot remembers the component the handler belongs to
// and reads as empty once that component is gone, so a screen of an unloaded scene is never
// called back (its handler would refer to a destroyed object).
template <class... Args>
class ListenerSlot {
public:
    using Handler = std::function<void(Args...)>;

    ListenerSlot() = default;
    ListenerSlot(const ListenerSlot&) = delete;
    ListenerSlot& operator=(const ListenerSlot&) = delete;

    // The handler lives as long as `owner` does.
    void Assign(Engine::Component& owner, Handler newHandler) {
        handler = std::move(newHandler);
        ownerRef = &owner;
        IsOwned = true;
    }
    // For a handler that refers to nothing that can be destroyed before the slot is cleared.
    void Assign(Handler newHandler) {
        handler = std::move(newHandler);
        ownerRef.Reset();
        IsOwned = false;
    }
    void Clear() {
        handler = nullptr;
        ownerRef.Reset();
        IsOwned = false;
    }

    bool HasListener() const { return handler && (!IsOwned || ownerRef); }

    // Calls the listener if there is a live one; answers whether it was called.
    bool Raise(Args... args) const {
        if (!HasListener()) return false;
        // A copy, so a listener that replaces itself while running finishes safely.
        Handler call = handler;
        call(args...);
        return true;
    }

private:
    Handler handler;
    Engine::Ref<Engine::Component> ownerRef;
    bool IsOwned = false;
};

} // namespace UISystems
