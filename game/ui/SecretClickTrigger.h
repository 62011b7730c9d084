#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace UISystems {

// A hidden way in for testers: a quick run of taps on one button of the interface reveals an
// object that is otherwise kept hidden. Nothing on screen hints at it.
class SecretClickTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> testObject;
    Engine::Ref<Engine::Button> btnActive;
    int clickCount = 0;
    float lastClickTime = 0.0f; // game time of the last counted tap
    // Longest pause between two taps of one run, and the taps one run needs. A player who
    // opens the settings now and then never gets near seven taps inside a second.
    float resetTime = 1.0f;
    int requiredClicks = 7;

    void OnSettingClicked();

protected:
    void Start() override;
};

} // namespace UISystems
