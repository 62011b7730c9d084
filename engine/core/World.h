#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace Engine {

class Component;

// The running game: every object, the clocks, the routines and the engine's services.
// One world exists at a time (World::Current); tests make a fresh one per case.
//
// Frame order of Step (fixed, the same headless and in a window):
//   1. clocks advance                      6. routines due this frame resume
//   2. Input phase (latch pointer, keys)   7. Tweens phase
//   3. Events phase (UI clicks)            8. Physics phase (triggers)
//   4. Start of components not yet started 9. Late phase
//   5. Update of active components        10. deferred destruction, then EndOfFrame (scenes)
// Drawing, when there is a window, happens after Step returns.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world most recently created and still alive, or null.
    static World* Current();

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    RoutineScheduler& Routines() { return routines; }

    // Screen size in pixels; set by the back end (headless default 1080 x 1920).
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    void SetScreenSize(int width, int height);

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds the template under parent. Returns null (with an error line) for an empty template.
    GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
    // Builds the template, then places its root at a world position and rotation
    // (Euler degrees, applied z, then x, then y).
    GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::vec3& eulerDegrees,
                            GameObject* parent = nullptr);
    // Runs fn as one build: Awake/OnEnable of every component added meanwhile run at its end,
    // in the order the components were added. Builds nest.
    void Build(const std::function<void()>& fn);
    bool IsBuilding() const { return buildDepth > 0; }

    // Deferred to the end of the frame; takes the children along. Asking twice is harmless.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys every root not marked persistent (used by scene loads); still deferred.
    void DestroySceneObjects();
    // Carries out every destruction asked for so far, now. Meant for the EndOfFrame phase (a
    // scene load clears the old scene before building the new one); elsewhere, let the frame do it.
    void CompleteDestruction() { FlushDestroyed(); }

    std::vector<GameObject*> Roots() const;
    // First object with this name, searching every root depth first (inactive ones too).
    GameObject* Find(const std::string& name) const;
    int ObjectCount() const { return liveObjects; }
    // Changes whenever an object changes parent, a component is added or removed, or an object
    // is freed: a cache of what lies above an object (its body, its canvas groups) is good
    // while this reads the same.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion; }

    // --- the frame ---
    void Step(float realSeconds);
    void RunFrames(int frames, float realSecondsPerFrame = 1.0f / 60.0f);
    // Runs frames of the given length until at least `seconds` of game time have passed.
    void RunFor(double seconds, float realSecondsPerFrame = 1.0f / 60.0f);

    // Calls OnApplicationQuit on every component and raises the quit flag for the loop.
    void Quit();
    bool IsQuitRequested() const { return _isQuitRequested; }

    // --- services ---
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = serviceIndex.find(key);
        if (it != serviceIndex.end()) return static_cast<T&>(*services[it->second]);
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        serviceIndex.emplace(key, services.size());
        services.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = serviceIndex.find(std::type_index(typeid(T)));
        return it == serviceIndex.end() ? nullptr : static_cast<T*>(services[it->second].get());
    }

private:
    friend class GameObject;
    friend class Component;

    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();
    void AddToUpdates(Component& component);
    void RemoveFromUpdates(Component& component);
    static constexpr size_t NoSlot = static_cast<size_t>(-1);
    void AwakeAndEnable(Component& component);
    void EnableIfActive(Component& component);
    void DisableIfEnabled(Component& component, bool stopRoutines);
    void ActivationChanged(GameObject& root);
    void FinishBuild();
    void DetachAndFree(GameObject& object);
    void CallDestroyCallbacks(GameObject& object);
    void CallDestroyCallbacks(Component& component);
    void Forget(Component& component);
    void ForgetTree(GameObject& object);
    void DestroyEverything();

    Time time;
    RoutineScheduler routines{time, [](const std::string& message) { Log::Error(message); }};
    int screenWidth = 1080;
    int screenHeight = 1920;

    std::vector<std::unique_ptr<GameObject>> roots;
    int liveObjects = 0;
    std::uint64_t hierarchyVersion = 0;

    std::vector<Component*> updateList;   // started, active and enabled; null = left since
    std::vector<Component*> pendingStart; // enabled, not yet started
    std::vector<Component*> pendingAwake; // added during a build
    bool HasUpdateHoles = false;
    int buildDepth = 0;

    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    bool _isQuitRequested = false;

    std::vector<std::unique_ptr<FrameSystem>> services;
    std::unordered_map<std::type_index, size_t> serviceIndex;
};

} // namespace Engine
