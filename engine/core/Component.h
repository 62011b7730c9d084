#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace Engine {

class Collider;
class GameObject;
class World;

// A behaviour attached to a game object. The object owns it; it lives until the object (or the
// component itself) is destroyed at the end of a frame.
//
// Lifecycle callbacks, in the order the world calls them:
//  Awake        once, when the component is first active: at the end of the template or scene
//               build that made it (every sibling and every editor field is set by then), or at
//               AddComponent outside a build. On an inactive object it waits for activation.
//  OnEnable     after Awake, and every time the component becomes active and enabled again.
//  Start        once, before the component's first Update, at the start of the next update
//               phase (also for components created mid-frame). Subscribe to events here.
//  Update       every frame while active and enabled.
//  OnDisable    when it stops being active and enabled, and before OnDestroy.
//  OnDestroy    at the end of the frame in which it or its object was destroyed; other objects
//               are still reachable. Subscriptions made with Subscribe are already removed.
//  OnApplicationQuit  when the application is asked to quit, before anything is destroyed.
// Routines are dropped when the component is destroyed or its object is deactivated.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    World& GetWorld() const;

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component (see Routine). On an inactive object the
    // routine is refused with an error line, since it would be dropped at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Named hooks: DefineHook registers an action under a name; Invoke runs it once after
    // `seconds` of game time (dropped with the component); CancelInvoke drops pending runs.
    void DefineHook(const std::string& name, std::function<void()> action);
    void Invoke(const std::string& name, float seconds);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Adds a listener that is removed automatically when this component is destroyed, so a
    // subscription made in Start needs no matching code in OnDestroy.
    template <class... Args, class F>
    void Subscribe(Event<Args...>& event, F&& handler) {
        subscriptions.push_back(event.Add(std::function<void(Args...)>(std::forward<F>(handler))));
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

public:
    // Physics notifications for colliders of this object (see Collider).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class World;
    friend class GameObject;

    // The flags the per-frame loop reads come first, next to the vtable pointer, so the loop
    // touches one cache line per component.
    bool IsStarted = false;
    bool IsEnabledNow = false; // OnEnable has run and OnDisable has not since
    bool _isEnabled = true;
    bool IsAwoken = false;
    bool IsPendingStart = false;
    bool IsDestroyRequested = false;
    bool IsDestroyCalled = false;
    GameObject* gameObject = nullptr;
    size_t updateSlot = static_cast<size_t>(-1);
    std::vector<Connection> subscriptions;
    struct Hook {
        std::string name;
        std::function<void()> action;
        std::vector<RoutineHandle> pending;
    };
    std::vector<Hook> hooks;
    Routine RunHookAfter(std::string name, float seconds);
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
} // namespace Engine
