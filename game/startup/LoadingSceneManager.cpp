#include "game/startup/LoadingSceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Sortwell {

namespace {
constexpr float LoadedProgress = 0.9f; // where a held-back load waits
constexpr float CreepStep = 0.005f;
constexpr float CreepStepSeconds = 0.01f;
constexpr float HalfWay = 0.5f;
constexpr float NearlyFull = 0.95f;
constexpr float HalfWayPause = 0.5f;
constexpr float NearlyFullPause = 0.3f;
constexpr float RevealPause = 0.3f;
// The bar is built from steps of 0.005; a sum that falls a hair short of its mark has still
// reached it.
constexpr float StepTolerance = 1e-4f;
} // namespace

void LoadingSceneManager::Start() {
    GetGameObject().MarkPersistent();
    StartRoutine(LoadSceneAsync(targetScene));
}

void LoadingSceneManager::LoadScene() { StartRoutine(LoadSceneAsync(targetScene)); }

void LoadingSceneManager::SetBar(float value) {
    if (Engine::Slider* bar = progressBar.Get()) bar->SetValue(value);
}

// A bar removed mid-creep reads as full, so the creep ends instead of running on unseen.
float LoadingSceneManager::BarValue() const {
    const Engine::Slider* bar = progressBar.Get();
    return bar ? bar->Value() : 1.0f;
}

void LoadingSceneManager::Finish(Engine::SceneLoadOperation& load) {
    SetBar(1.0f);
    load.IsActivationAllowed = true;
    if (Engine::GameObject* group = loadingObject.Get()) group->SetActive(false);
    // Every piece fades at once; the screen stays, see-through, over the new scene.
    if (Engine::Image* image = backgroundImage.Get()) Engine::Tweens::Fade(*image, 0.0f, FadeSeconds);
    if (Engine::Text* text = textLoading.Get()) Engine::Tweens::Fade(*text, 0.0f, FadeSeconds);
    for (const auto& icon : iconImages)
        if (Engine::Image* image = icon.Get()) Engine::Tweens::Fade(*image, 0.0f, FadeSeconds);
}

Engine::Routine LoadingSceneManager::LoadSceneAsync(std::string name) {
    if (name.empty()) {
        Engine::Log::Error("Target scene name is empty or null!");
        co_return;
    }
    sceneName = name;
    minLoadingTime = MinLoadingTime;
    startTime = GetWorld().GetTime().GameTime();
    co_await Engine::NextFrame{};

    operation = GetWorld().Service<Engine::SceneManager>().LoadSceneAsync(sceneName);
    operation->IsActivationAllowed = false;
    const std::shared_ptr<Engine::SceneLoadOperation> load = operation;
    // An unknown scene has been reported by the scene manager; the loading screen stays up
    // rather than revealing nothing.
    auto isLost = [&load] {
        return load->State() == Engine::SceneLoadState::Failed || load->State() == Engine::SceneLoadState::Superseded;
    };
    if (isLost()) co_return;

    if (Engine::Slider* bar = progressBar.Get()) {
        bar->GetGameObject().SetActive(true);
        while (load->Progress() < LoadedProgress) {
            SetBar(std::clamp(load->Progress() / LoadedProgress, 0.0f, 1.0f) * HalfWay);
            co_await Engine::NextFrame{};
            if (isLost()) co_return;
        }
        const double elapsed = GetWorld().GetTime().GameTime() - startTime;
        if (elapsed >= minLoadingTime) {
            co_await Engine::WaitSeconds{RevealPause};
        } else {
            // A quick load still shows the bar filling, so the screen does not just blink.
            while (BarValue() < HalfWay - StepTolerance) {
                SetBar(BarValue() + CreepStep);
                co_await Engine::WaitSeconds{CreepStepSeconds};
            }
            co_await Engine::WaitSeconds{HalfWayPause};
            while (BarValue() < NearlyFull - StepTolerance) {
                SetBar(BarValue() + CreepStep);
                co_await Engine::WaitSeconds{CreepStepSeconds};
            }
            co_await Engine::WaitSeconds{NearlyFullPause};
        }
    } else {
        co_await Engine::WaitSeconds{RevealPause};
    }
    if (isLost()) co_return;
    Finish(*load);
    co_await Engine::WaitSeconds{FadeSeconds};
    LetPointerThrough();
}

void LoadingSceneManager::LetPointerThrough() {
    if (Engine::Image* image = backgroundImage.Get()) image->IsPointerTarget = false;
    if (Engine::CanvasGroup* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) group->blocksPointer = false;
}

} // namespace Sortwell
