#pragma once
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/TweenTrack.h"

namespace Engine {

// How a tween runs: set when it is made and by the handle's setters in that frame, and only
// read afterwards. What the tween changes lives in its track.
struct TweenDescription {
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = DefaultEase;
    bool IsRealTime = false;
};

struct TweenNode final : PlayableNode {
    TweenNode() : PlayableNode(false) {}

    TweenDescription description;
    std::unique_ptr<TweenTrack> track;
    // It belongs to a sequence, which steps it on the sequence's timeline.
    bool IsNested = false;
    // The description is in use (the tween, or its sequence, has begun); setters refuse.
    bool IsDescriptionFixed = false;
};

} // namespace Engine
