/*
 * Carries a component's enabled state, routines and named hooks, and leaves the scheduling to the
 * world. A change of the enabled flag reaches the world only once the component is awake. A
 * delayed hook is an ordinary routine owned by the component: Invoke starts RunHookAfter and files
 * its handle under the hook, where CancelInvoke and IsInvoking find it.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/RoutineHandle.h"

namespace Engine {

Component::~Component() {
    for (auto& s : subscriptions) s.Disconnect();
}

World& Component::GetWorld() const { return gameObject->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
    return _isEnabled && !IsDestroyCalled && gameObject && gameObject->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_isEnabled == enabled) return;
    _isEnabled = enabled;
    // Before Awake only the flag is recorded, and once destruction has been called the world is no
    // longer told.
    if (!IsAwoken || IsDestroyCalled) return;
    if (enabled)
        GetWorld().EnableIfActive(*this);
    else
        GetWorld().DisableIfEnabled(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    if (IsDestroyCalled) return {};
    if (!gameObject->IsActiveInHierarchy()) {
        Log::Error("A routine cannot start on the inactive object " + gameObject->name);
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(this); }

void Component::DefineHook(const std::string& name, std::function<void()> action) {
    // Redefining keeps the pending handles, and a run already waiting calls the new action, since
    // RunHookAfter looks the hook up by name only after its wait.
    for (auto& h : hooks)
        if (h.name == name) {
            h.action = std::move(action);
            return;
        }
    hooks.push_back({name, std::move(action), {}});
}

void Component::Invoke(const std::string& name, float seconds) {
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.name == name; });
    if (it == hooks.end()) {
        Log::Error("Invoke: " + gameObject->name + " has no hook named " + name);
        return;
    }
    // Handles of finished runs are dropped here, so a hook invoked over and over does not pile
    // them up.
    std::erase_if(it->pending, [](const RoutineHandle& h) { return !h.IsRunning(); });
    auto handle = StartRoutine(RunHookAfter(name, seconds));
    // Find again: the routine may not have touched the list, but keep no iterator across calls.
    for (auto& h : hooks)
        if (h.name == name) h.pending.push_back(handle);
}

// The name is taken by value so the coroutine owns its copy; a reference could dangle once Invoke
// has returned.
Routine Component::RunHookAfter(std::string name, float seconds) {
    co_await WaitSeconds{seconds};
    for (auto& h : hooks)
        if (h.name == name) {
            auto action = h.action; // the hook may redefine itself while it runs
            if (action) action();
            break;
        }
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& h : hooks)
        if (h.name == name) {
            for (auto& p : h.pending) StopRoutine(p);
            h.pending.clear();
        }
}

bool Component::IsInvoking(const std::string& name) const {
    for (auto& h : hooks)
        if (h.name == name)
            return std::any_of(h.pending.begin(), h.pending.end(), [](const RoutineHandle& p) { return p.IsRunning(); });
    return false;
}

} // namespace Engine
