#pragma once
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;
class TweenTrack;
class World;
struct PlayableNode;
struct SequenceNode;
struct TweenNode;

// Runs every tween and sequence of a world (world.Service<TweenManager>(); the Tweens
// functions find it through their target). It owns all running state; handles only look.
//
// Timing, in the Tweens phase of each frame:
//  - A tween made in frame N begins in frame N's Tweens phase (its start value is captured
//    then) and does not move in that frame. From then on its elapsed time at frame M is the
//    clock at M minus the clock at N: game time, scaled by the time scale, or real time for
//    tweens set to real time. A delay postpones the beginning by that much clock time.
//  - It finishes in the first frame whose elapsed time reaches its duration (within
//    TimeTolerance): it writes the exact end value, then calls its completion callback.
//  - Tweens made during a completion callback begin in the same phase, counted from this frame.
//  - Tweens are stepped in the order they were made, so when two drive the same value, the
//    later one's write is the one that stays; neither cancels the other.
//  - A tween whose target has been destroyed stops silently: no further writes, no callback.
//    A sequence stops the same way when the target of any of its tweens is destroyed.
class TweenManager : public FrameSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void OnFrame(FramePhase phase) override;

    // Starts a tween of `track` lasting `duration` seconds; `who` names the caller in messages.
    Tween Start(std::unique_ptr<TweenTrack> track, float duration, const char* who);
    Sequence CreateSequence();

    // Stops, without callbacks, every tween whose target is `target` and every sequence that
    // holds one (or is linked to it). Returns how many tweens and sequences were stopped.
    int Kill(const Object& target);
    // Tweens and sequences still playing (or waiting to); a sequence counts once.
    int RunningCount() const;

    World& GetWorld() const { return world; }

private:
    void StepTween(TweenNode& node);
    void StepSequence(SequenceNode& node);
    static void LayOut(SequenceNode& node);
    static bool IsAlive(const SequenceNode& node);
    bool IsTargeting(const PlayableNode& node, const Object& target) const;
    // Moves a begun tween to `elapsed` seconds; true once it has finished.
    static bool Advance(TweenNode& node, double elapsed);
    double Elapsed(const PlayableNode& node, bool isRealTime) const;

    World& world;
    std::vector<std::shared_ptr<PlayableNode>> playing; // in the order they were made
    bool IsEnded = false;
};

} // namespace Engine
