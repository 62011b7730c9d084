#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Sortwell {

// The loading screen of the first scene: loads the target scene in the background behind a
// progress bar, lets it in, and fades its own screen out over it. Until the fade is over the
// screen takes every press; its object then stays for the rest of the run, transparent, and
// lets the pointer through.
class LoadingSceneManager : public Engine::Component {
public:
    std::string targetScene;
    Engine::Ref<Engine::Image> backgroundImage;
    std::vector<Engine::Ref<Engine::Image>> iconImages;
    Engine::Ref<Engine::Text> textLoading;
    Engine::Ref<Engine::GameObject> loadingObject;
    Engine::Ref<Engine::Canvas> canvasScaler;
    Engine::Ref<Engine::Slider> progressBar;

    // Shortest time the screen stays up, so a quick load does not flash past.
    static constexpr float MinLoadingTime = 2.0f;
    static constexpr float FadeSeconds = 1.0f;

    void LoadScene();
    Engine::Routine LoadSceneAsync(std::string sceneName);

    // The load under way, or null before it has started.
    std::shared_ptr<Engine::SceneLoadOperation> Operation() const { return operation; }

protected:
    void Start() override;

private:
    void Finish(Engine::SceneLoadOperation& load);
    void LetPointerThrough();
    void SetBar(float value);
    float BarValue() const;

    std::string sceneName;
    float minLoadingTime = MinLoadingTime;
    double startTime = 0;
    std::shared_ptr<Engine::SceneLoadOperation> operation;
};

} // namespace Sortwell
