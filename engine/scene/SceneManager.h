#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/scene/SceneLoadOperation.h"

namespace Engine {

class World;

// The world's scenes (a world service: world.Service<SceneManager>()).
//
// A scene is a named builder that creates the scene's objects. Loading a scene makes it the
// only scene: at the end of the frame every root object not marked persistent is destroyed
// (their OnDestroy runs before anything of the new scene exists), then the builder runs as one
// build, so Awake of the new objects runs once the whole scene is in place. The active name is
// already the new scene's name when that Awake runs; onSceneLoaded is raised after it.
//
// One load is pending at a time, and the latest request wins: asking for another scene while a
// load is pending drops the earlier one (an asynchronous one reports Superseded). A request made
// while a scene is being activated (from OnDestroy, Awake or onSceneLoaded) is carried out at
// the end of the next frame at the earliest. Asking for an unknown scene logs an error naming
// it and the registered scenes, and changes nothing: the current scene and any pending load stay.
class SceneManager : public FrameSystem {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Real seconds a background load takes (there is nothing to read from disk when headless,
    // so loading is simulated). Read when a load is requested.
    float simulatedLoadSeconds = 0.5f;

    // Adds a scene, or replaces the builder of a scene already registered under that name.
    void RegisterScene(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;
    // In the order they were first registered.
    std::vector<std::string> SceneNames() const;

    // Empty until the first scene has been activated.
    const std::string& ActiveSceneName() const { return activeName; }
    // A load has been requested and not yet activated (nor superseded).
    bool IsLoadPending() const { return pending != nullptr; }

    // Replaces the current scene at the end of this frame. Loading the active scene's own
    // name reloads it.
    void LoadScene(const std::string& name);
    // Loads in the background (see SceneLoadOperation). An unknown name returns an operation
    // that has already failed (HasFailed(), progress 0), never null.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    // Raised with the scene's name after each activation.
    Event<const std::string&> onSceneLoaded;

    void OnFrame(FramePhase phase) override;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    const Entry* FindScene(const std::string& name) const;
    bool CheckKnown(const std::string& name, const char* operation) const;
    void Request(std::shared_ptr<SceneLoadOperation> operation, double loadSeconds);
    void RefreshProgress(SceneLoadOperation& operation) const;
    void Activate(SceneLoadOperation& operation);

    World& world;
    std::vector<Entry> scenes;
    std::string activeName;
    std::shared_ptr<SceneLoadOperation> pending;
};

} // namespace Engine
