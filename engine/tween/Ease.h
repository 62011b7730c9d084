#pragma once

namespace Engine {

// The shape of a tween's progress over its duration. Every curve maps 0 to 0 and 1 to 1;
// Back, Elastic and Spring leave [0, 1] on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Rushes past the end by about a tenth, swings back and settles on it.
    Spring,
};

// What a tween uses when none is named.
constexpr Ease DefaultEase = Ease::OutQuad;

// How far Back curves pull away before (or run past) their ends.
constexpr float BackOvershoot = 1.70158f;

// The eased progress at time fraction t; t is clamped to [0, 1], and the ends are exact.
float Evaluate(Ease ease, float t);

// The curve's name as written here ("OutQuad"), for messages.
const char* EaseName(Ease ease);

} // namespace Engine
