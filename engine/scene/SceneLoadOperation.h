#pragma once
#include <string>
#include <utility>

namespace Engine {

class SceneManager;

enum class SceneLoadState {
    Loading,    // still loading, or loaded and waiting for activation to be allowed
    Activated,  // the scene is built and active
    Failed,     // no scene of that name is registered; nothing was loaded
    Superseded, // a later load request replaced this one before it was activated
};

// One background scene load, handed out by SceneManager::LoadSceneAsync.
//
// Loading takes the manager's simulatedLoadSeconds of real time, during which Progress() rises
// from 0 to 0.9. A load whose activation is held back (IsActivationAllowed = false) waits at
// 0.9; once activation is allowed and loading is complete, the scene replaces the current one
// at the end of that frame, and the operation reports 1 and IsDone().
//
// IsDone() turns true only for a load that was activated. A failed or superseded load never
// becomes done, so a loading screen that waits for it stays up instead of revealing a scene
// that did not come; such callers check HasFailed() or State() to tell.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName(std::move(sceneName)) {}

    // Cleared to hold the new scene back once it has loaded; set again to let it in.
    bool IsActivationAllowed = true;

    const std::string& SceneName() const { return sceneName; }
    // 0 … 0.9 while loading; never above 0.9 before activation; 1 once activated.
    float Progress() const { return progress; }
    bool IsDone() const { return state == SceneLoadState::Activated; }
    bool HasFailed() const { return state == SceneLoadState::Failed; }
    SceneLoadState State() const { return state; }

private:
    friend class SceneManager;

    std::string sceneName;
    float progress = 0;
    SceneLoadState state = SceneLoadState::Loading;
    double startRealTime = 0;
    double loadSeconds = 0;
};

} // namespace Engine
