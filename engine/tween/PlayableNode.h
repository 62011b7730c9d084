#pragma once
#include <cstdint>
#include <functional>

// The records the tween manager keeps for each tween and sequence. Handles (Tween, Sequence)
// refer to them weakly; only the manager and the sequence that holds a tween own them.

namespace Engine {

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

} // namespace Engine
