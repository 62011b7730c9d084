/*
 * Owns the object tree and drives it through time. Components on active objects are woken at once
 * or, inside a build, when the outermost build ends; from there they pass through enable, Start
 * and the update list, with flags that let Awake and Start run once at most. Step runs one frame
 * in a fixed order, and destruction is only queued until FlushDestroyed near its end. The lists
 * hold raw component pointers, so a component has to be forgotten before its memory goes, and
 * removed entries turn null because a loop may still be walking the list.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {
World* currentWorld = nullptr;
// Bounds Start and destroy callbacks that keep making more work; what is left after 64 rounds
// stays queued for a later pass.
constexpr int MaxCascadeRounds = 64;
} // namespace

World::World() { currentWorld = this; }

World::~World() {
    DestroyEverything();
    // Services go after every object, newest first, since older ones may serve newer ones.
    while (!services.empty()) services.pop_back();
    serviceIndex.clear();
    // A world made later has taken over the pointer and keeps it.
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

void World::SetScreenSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

// --- objects ---

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *object;
    ++liveObjects;
    if (parent) {
        ref.parent = parent;
        // Under an inactive parent the object starts inactive, so components attached to it are
        // not woken yet.
        ref._isActiveInHierarchy = parent->_isActiveInHierarchy;
        parent->children.push_back(std::move(object));
    } else {
        roots.push_back(std::move(object));
    }
    return ref;
}

void World::Build(const std::function<void()>& fn) {
    ++buildDepth;
    try {
        fn();
    } catch (...) {
        --buildDepth;
        // Objects made before the throw stay in the tree, so their components are still woken.
        if (buildDepth == 0) FinishBuild();
        throw;
    }
    --buildDepth;
    if (buildDepth == 0) FinishBuild();
}

void World::FinishBuild() {
    // Awake may build more; those builds flush their own list.
    while (!pendingAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake);
        for (Component* c : batch) {
            // Null marks a component freed while it was queued; one already awoken was reached by
            // an earlier Awake that activated its object.
            if (!c || c->IsAwoken || c->IsDestroyCalled) continue;
            // A component on an inactive object leaves the queue here; ActivationChanged wakes it
            // later.
            if (c->gameObject->IsActiveInHierarchy()) AwakeAndEnable(*c);
        }
    }
}

GameObject* World::Instantiate(const Template& original, GameObject* parent) {
    if (!original.builder) {
        Log::Error("Instantiate: the template" + (original.name.empty() ? std::string() : " " + original.name) +
                   " is empty");
        return nullptr;
    }
    GameObject* root = nullptr;
    Build([&] { root = &original.builder(*this, parent); });
    return root;
}

GameObject* World::Instantiate(const Template& original, const glm::vec3& position, const glm::vec3& eulerDegrees,
                               GameObject* parent) {
    if (!original.builder) return Instantiate(original, parent);
    GameObject* root = nullptr;
    // The pose is set inside the build, so Awake already finds the object in place. Both values
    // are in world space even with a parent.
    Build([&] {
        root = &original.builder(*this, parent);
        root->SetPosition(position);
        root->SetRotation(EulerToQuat(eulerDegrees));
    });
    return root;
}

void World::Destroy(GameObject* object) {
    if (!object || object->_isDestroyRequested) return;
    object->_isDestroyRequested = true;
    // Held as a Ref: when a parent and its child are both queued, freeing the parent empties the
    // child's entry.
    destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyRequested) return;
    component->IsDestroyRequested = true;
    componentDestroyQueue.emplace_back(component);
}

void World::DestroySceneObjects() {
    for (auto& r : roots)
        if (!r->_isPersistent) Destroy(r.get());
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.get());
    return out;
}

GameObject* World::Find(const std::string& name) const {
    for (auto& r : roots) {
        if (r->name == name) return r.get();
        if (auto* found = r->FindChild(name)) return found;
    }
    return nullptr;
}

// --- lifecycle plumbing ---

void World::AddToUpdates(Component& c) {
    if (c.updateSlot != NoSlot) return;
    c.updateSlot = updateList.size();
    updateList.push_back(&c);
}

void World::RemoveFromUpdates(Component& c) {
    if (c.updateSlot == NoSlot) return;
    // Nulled, not erased, as RunUpdates may be walking the list: removing B from A B C leaves A
    // null C, and C's slot 2 stays right until FlushDestroyed closes the gap.
    updateList[c.updateSlot] = nullptr;
    c.updateSlot = NoSlot;
    HasUpdateHoles = true;
}

void World::AwakeAndEnable(Component& c) {
    if (c.IsAwoken) return;
    // Set first, so an Awake that toggles its own object cannot bring about a second Awake.
    c.IsAwoken = true;
    c.Awake();
    EnableIfActive(c);
}

void World::EnableIfActive(Component& c) {
    if (c.IsEnabledNow || !c.IsAwoken || !c.IsActiveAndEnabled()) return;
    c.IsEnabledNow = true;
    // Disabling and enabling again before Start has run must not queue the component twice.
    if (!c.IsStarted && !c.IsPendingStart) {
        c.IsPendingStart = true;
        pendingStart.push_back(&c);
    }
    if (c.IsStarted) AddToUpdates(c);
    c.OnEnable();
}

void World::DisableIfEnabled(Component& c, bool stopRoutines) {
    // Ahead of the check, so routines of a component that is not enabled stop as well.
    if (stopRoutines) routines.StopAll(&c);
    if (!c.IsEnabledNow) return;
    c.IsEnabledNow = false;
    RemoveFromUpdates(c);
    c.OnDisable();
}

void World::ActivationChanged(GameObject& root) {
    // First settle every flag of the subtree, then run callbacks: a callback then sees the
    // final activity of the whole subtree, and may change the tree without breaking the walk.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        bool parentActive = o->parent ? o->parent->_isActiveInHierarchy : true;
        bool now = o->_isActiveSelf && parentActive;
        // An unchanged descendant leaves all below it unchanged, such as a child switched off by
        // itself while its parent goes active.
        if (now == o->_isActiveInHierarchy && o != &root) continue;
        if (now != o->_isActiveInHierarchy) {
            o->_isActiveInHierarchy = now;
            changed.push_back(o);
        }
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(it->get());
    }
    for (GameObject* o : changed) {
        bool active = o->_isActiveInHierarchy;
        // Walked by index, since a callback may add components and so move the array.
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            if (c.IsDestroyCalled) continue;
            if (active != o->_isActiveInHierarchy) break; // a callback flipped it back
            if (active) {
                if (!c.IsAwoken) {
                    if (!IsBuilding()) AwakeAndEnable(c);
                } else {
                    EnableIfActive(c);
                }
            } else {
                DisableIfEnabled(c, true);
            }
        }
    }
}

// --- the frame ---

void World::Step(float realSeconds) {
    time.Advance(realSeconds);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Events);
    // Starts come before updates, so a component enabled by now gets Start and its first Update in
    // the same frame.
    RunStarts();
    RunUpdates();
    routines.ResumeDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Late);
    FlushDestroyed();
    RunPhase(FramePhase::EndOfFrame);
    // Clears what the EndOfFrame phase asked to destroy, so it does not last into the next frame.
    FlushDestroyed();
}

void World::RunFrames(int frames, float realSecondsPerFrame) {
    for (int i = 0; i < frames && !_isQuitRequested; ++i) Step(realSecondsPerFrame);
}

void World::RunFor(double seconds, float realSecondsPerFrame) {
    // The tolerance keeps rounding in the summed steps from costing an extra frame when the total
    // lands just short of the target.
    double end = time.GameTime() + seconds - TimeTolerance;
    while (time.GameTime() < end && !_isQuitRequested) Step(realSecondsPerFrame);
}

void World::RunPhase(FramePhase phase) {
    // The size is read anew each time, so a system added during the phase still takes part in it.
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnFrame(phase);
}

void World::RunStarts() {
    for (int round = 0; round < MaxCascadeRounds && !pendingStart.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        for (Component* c : batch) {
            if (!c) continue;
            c->IsPendingStart = false;
            if (c->IsStarted || !c->IsEnabledNow) continue; // re-queued when enabled again
            c->IsStarted = true;
            c->Start();
            // Start may have disabled the component. If it was also enabled again it is already
            // listed, and AddToUpdates ignores the repeat.
            if (c->IsEnabledNow) AddToUpdates(*c);
        }
    }
}

void World::RunUpdates() {
    // The list holds exactly the started, active and enabled components, so the loop is a
    // bare virtual call. Components that become updatable during the loop wait a frame.
    const size_t count = updateList.size();
    // Removals only null their slot, so count holds, and a component disabled by an earlier Update
    // is skipped at once.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = updateList[i]) c->Update();
}

void World::Quit() {
    if (_isQuitRequested) return;
    _isQuitRequested = true;
    // Collected first as Refs, since a callback may change the tree.
    std::vector<Ref<Component>> all;
    std::vector<GameObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components)
            if (c->IsAwoken) all.emplace_back(c.get());
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& c : all)
        if (c) c->OnApplicationQuit();
}

void World::CallDestroyCallbacks(Component& c) {
    if (c.IsDestroyCalled) return;
    DisableIfEnabled(c, true);
    c.IsDestroyCalled = true;
    for (auto& s : c.subscriptions) s.Disconnect();
    c.subscriptions.clear();
    // A component that was never woken gets no OnDestroy.
    if (c.IsAwoken) c.OnDestroy();
    routines.StopAll(&c); // OnDestroy cannot start any, but be sure
}

void World::CallDestroyCallbacks(GameObject& object) {
    if (object.IsDestroyCalled) return;
    object.IsDestroyCalled = true;
    object._isDestroyRequested = true;
    // The object's components are all disabled before the first OnDestroy, so none is still
    // enabled while a neighbour tears down.
    for (size_t i = 0; i < object.components.size(); ++i)
        DisableIfEnabled(*object.components[i], true);
    for (size_t i = 0; i < object.components.size(); ++i) CallDestroyCallbacks(*object.components[i]);
    for (size_t i = 0; i < object.children.size(); ++i) CallDestroyCallbacks(*object.children[i]);
}

void World::Forget(Component& c) {
    routines.StopAll(&c);
    RemoveFromUpdates(c);
    // Nulled in place; RunStarts and FinishBuild skip null entries.
    std::replace(pendingStart.begin(), pendingStart.end(), &c, static_cast<Component*>(nullptr));
    std::replace(pendingAwake.begin(), pendingAwake.end(), &c, static_cast<Component*>(nullptr));
}

void World::ForgetTree(GameObject& object) {
    for (auto& c : object.components) Forget(*c);
    for (auto& child : object.children) ForgetTree(*child);
    --liveObjects;
}

void World::DetachAndFree(GameObject& object) {
    // Must come before the erase, which frees components whose raw pointers the lists may still
    // hold.
    ForgetTree(object);
    auto& list = object.parent ? object.parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it); // frees the subtree; every Ref to it now reads empty
    ++hierarchyVersion;
}

void World::FlushDestroyed() {
    for (int round = 0; round < MaxCascadeRounds; ++round) {
        if (destroyQueue.empty() && componentDestroyQueue.empty()) break;
        // Swapping empties the queues, so whatever the callbacks below destroy goes into the next
        // round.
        std::vector<Ref<Component>> comps;
        std::vector<Ref<GameObject>> objects;
        comps.swap(componentDestroyQueue);
        objects.swap(destroyQueue);
        // Both kinds of callback run before this round frees anything, so an OnDestroy can still
        // read the others being destroyed with it.
        for (auto& c : comps)
            if (c) CallDestroyCallbacks(*c);
        for (auto& o : objects)
            if (o) CallDestroyCallbacks(*o);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            Forget(*c);
            auto& list = c->gameObject->components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            ++hierarchyVersion;
        }
        for (auto& o : objects)
            if (o) DetachAndFree(*o);
    }
    if (HasUpdateHoles) {
        // Closes the gaps and renumbers: A null C becomes A C, and C's slot goes from 2 to 1.
        std::erase(updateList, nullptr);
        for (size_t i = 0; i < updateList.size(); ++i) updateList[i]->updateSlot = i;
        std::erase(pendingStart, nullptr);
        HasUpdateHoles = false;
    }
}

void World::DestroyEverything() {
    // Persistent roots go too, unlike in DestroySceneObjects.
    for (auto& r : roots) Destroy(r.get());
    FlushDestroyed();
    // Anything created by OnDestroy callbacks during the teardown goes without callbacks.
    while (!roots.empty()) DetachAndFree(*roots.back());
}

} // namespace Engine
