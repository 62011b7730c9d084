#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

// What an authored tween animation drives on its object.
enum class TweenAnimationKind {
    Move,        // world position, endValue in world units
    LocalMove,   // local position
    LocalRotate, // local rotation, endValue as Euler degrees
    Scale,       // local scale
    Fade,        // alpha of the object's CanvasGroup, else of its Graphic; endValue.x is the alpha
    AnchorPos,   // anchored position of the object's RectTransform; endValue.x and .y
};

// A tween set up in a template (a lid that swings shut, a badge that pops in) and played by
// code, or by itself when the object starts.
class TweenAnimation : public Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::LocalMove;
    glm::vec3 endValue{0.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = DefaultEase;
    // endValue is added to the value the object has when the animation plays.
    bool IsRelative = false;
    // Plays once before the object's first frame.
    bool IsAutoPlay = false;

    // Plays from the current value; a run still going is stopped and started afresh.
    void Play();
    bool IsPlaying() const { return tween.IsPlaying(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween MakeTween();

    Tween tween;
};

} // namespace Engine
