#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTrack.h"

// The records the tween manager keeps for each tween and sequence. Handles (Tween, Sequence)
// refer to them weakly; only the manager and the sequence that holds a tween own them.

namespace Engine {

// How a tween runs: set when it is made and by the handle's setters in that frame, and only
// read afterwards. What the tween changes lives in its track.
struct TweenDescription {
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = DefaultEase;
    bool IsRealTime = false;
};

enum class PlayState : std::uint8_t {
    Waiting,  // made, not yet begun (the frame it was made, or its delay)
    Running,  // begun: start value captured
    Finished, // reached its end, callback called
    Killed,   // stopped early, silently (killed, or its target was destroyed)
};

// What tweens and sequences share: their place on the clocks and how they end.
struct PlayableNode {
    explicit PlayableNode(bool isSequence) : IsSequence(isSequence) {}
    virtual ~PlayableNode() = default;

    bool IsActive() const { return state == PlayState::Waiting || state == PlayState::Running; }

    const bool IsSequence;
    PlayState state = PlayState::Waiting;
    // Both clocks as they read when it was made; the real-time flag picks one when it begins.
    double createdGameTime = 0.0;
    double createdRealTime = 0.0;
    std::function<void()> onComplete;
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

struct SequenceNode final : PlayableNode {
    SequenceNode() : PlayableNode(true) {}

    // Stops the sequence and every tween in it that has not ended, without callbacks.
    void Stop() {
        state = PlayState::Killed;
        for (auto& item : items)
            if (item.tween && item.tween->IsActive()) item.tween->state = PlayState::Killed;
    }

    enum class Placement : std::uint8_t { Append, Join, Interval, Callback };
    struct Item {
        Placement placement = Placement::Append;
        std::shared_ptr<TweenNode> tween; // Append, Join
        std::function<void()> callback;   // Callback
        float interval = 0.0f;            // Interval
        // Laid out when the sequence begins, in seconds from its start.
        double start = 0.0;
        bool IsDone = false;
    };

    bool IsRealTime = false;
    std::vector<Item> items;
    // Further objects whose destruction ends the sequence silently.
    std::vector<Ref<Object>> links;
    double duration = 0.0; // laid out when the sequence begins
};

} // namespace Engine
