#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// A held-back load reports no more than this until it is activated.
constexpr float LoadedProgress = 0.9f;
} // namespace

SceneManager::SceneManager(World& world) : world(world) {}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    if (name.empty()) {
        Log::Error("SceneManager::RegisterScene: a scene needs a name; the scene was not registered");
        return;
    }
    if (!builder) {
        Log::Error("SceneManager::RegisterScene: scene '" + name + "' has no builder; it was not registered");
        return;
    }
    for (auto& entry : scenes) {
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    }
    scenes.push_back({name, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const { return FindScene(name) != nullptr; }

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes.size());
    for (auto& entry : scenes) names.push_back(entry.name);
    return names;
}

const SceneManager::Entry* SceneManager::FindScene(const std::string& name) const {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const Entry& e) { return e.name == name; });
    return it == scenes.end() ? nullptr : &*it;
}

bool SceneManager::CheckKnown(const std::string& name, const char* operation) const {
    if (FindScene(name)) return true;
    std::string known;
    for (auto& entry : scenes) known += (known.empty() ? "" : ", ") + entry.name;
    Log::Error(std::string("SceneManager::") + operation + ": no scene named '" + name + "' is registered (" +
               (known.empty() ? std::string("no scenes are registered") : "registered: " + known) +
               "); nothing was loaded");
    return false;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!CheckKnown(name, "LoadScene")) return;
    Request(std::make_shared<SceneLoadOperation>(name), 0.0);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    if (!CheckKnown(name, "LoadSceneAsync")) {
        operation->state = SceneLoadState::Failed;
        return operation;
    }
    Request(operation, std::max(0.0f, simulatedLoadSeconds));
    return operation;
}

void SceneManager::Request(std::shared_ptr<SceneLoadOperation> operation, double loadSeconds) {
    operation->startRealTime = world.GetTime().RealTime();
    operation->loadSeconds = loadSeconds;
    if (pending) pending->state = SceneLoadState::Superseded;
    pending = std::move(operation);
}

void SceneManager::RefreshProgress(SceneLoadOperation& operation) const {
    double elapsed = world.GetTime().RealTime() - operation.startRealTime;
    double fraction = operation.loadSeconds <= 0 ? 1.0 : elapsed / operation.loadSeconds;
    if (fraction >= 1.0 - TimeTolerance) fraction = 1.0;
    operation.progress = LoadedProgress * static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void SceneManager::OnFrame(FramePhase phase) {
    if (!pending) return;
    // Progress is brought up to date at the start of the frame, so everything that runs in the
    // frame sees the same value, and again at its end, where activation is decided.
    if (phase != FramePhase::Input && phase != FramePhase::EndOfFrame) return;
    RefreshProgress(*pending);
    if (phase != FramePhase::EndOfFrame) return;
    if (pending->progress < LoadedProgress || !pending->IsActivationAllowed) return;
    // Taken out first: a request made during the activation becomes the next pending load and
    // waits for the end of the next frame.
    auto operation = std::move(pending);
    pending = nullptr;
    Activate(*operation);
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    const Entry* entry = FindScene(operation.sceneName);
    if (!entry) { // cannot happen: scenes are never unregistered
        operation.state = SceneLoadState::Failed;
        return;
    }
    // The builder is copied: a scene's own code may re-register scenes while it runs.
    Builder builder = entry->builder;
    world.DestroySceneObjects();
    world.CompleteDestruction();
    activeName = operation.sceneName;
    world.Build([&] { builder(world); });
    operation.progress = 1.0f;
    operation.state = SceneLoadState::Activated;
    onSceneLoaded.Raise(activeName);
}

} // namespace Engine
