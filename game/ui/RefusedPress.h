#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class GameObject;
}

namespace UISystems {

// How a screen control says no: it shakes from side to side and the phone gives a medium
// vibration, the answer a refused press gets on the board, so a press the game turns down
// never looks like a press that was missed.
class RefusedPress : public Engine::Component {
public:
    static constexpr float ShakeSeconds = 0.32f;
    // Canvas reference units to either side of where the control rests.
    static constexpr float ShakeDistance = 14.0f;

    // Plays it on `pressed` (the component is added the first time).
    static void Play(Engine::GameObject& pressed);
    void Shake();
    bool IsShaking() const { return shake.IsPlaying(); }

protected:
    void OnDisable() override;

private:
    // Puts the control back where it rests and stops the shake.
    void Settle();

    glm::vec2 rest{0.0f};
    Engine::Sequence shake;
};

} // namespace UISystems
