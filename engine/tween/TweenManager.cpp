/*
 * Steps every tween and sequence of a world once per frame. New nodes join one list in creation
 * order; the frame pass walks it, steps lone tweens by their own clock and sequences by theirs,
 * and sweeps out ended nodes afterwards. Both kinds move their tweens through the same routine,
 * which decides between an intermediate write and the finish. Progress is worked out from the
 * creation time rather than summed per frame, so errors do not build up.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

TweenManager::TweenManager(World& world) : world(world) {}

// Everything still playing goes without callbacks: the world is being torn down.
TweenManager::~TweenManager() = default;

// A bad target yields an empty handle, while a bad duration still yields a tween, one that
// finishes at its first step.
Tween TweenManager::Start(std::unique_ptr<TweenTrack> track, float duration, const char* who) {
    if (!track || !track->IsTargetAlive()) {
        Log::Error(std::string(who) + ": the target is missing or destroyed; no tween is made");
        return {};
    }
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::Error(std::string(who) + ": the duration " + std::to_string(duration) + " is not a time; using 0");
        duration = 0.0f;
    }
    auto node = std::make_shared<TweenNode>();
    node->description.duration = duration;
    node->track = std::move(track);
    node->createdGameTime = world.GetTime().GameTime();
    node->createdRealTime = world.GetTime().RealTime();
    // The list holds the owning pointer; the handle returned below is weak, so dropping it does
    // not stop the tween.
    playing.push_back(node);
    return Tween(node);
}

Sequence TweenManager::CreateSequence() {
    auto node = std::make_shared<SequenceNode>();
    node->createdGameTime = world.GetTime().GameTime();
    node->createdRealTime = world.GetTime().RealTime();
    playing.push_back(node);
    return Sequence(node);
}

double TweenManager::Elapsed(const PlayableNode& node, bool isRealTime) const {
    const Time& time = world.GetTime();
    return isRealTime ? time.RealTime() - node.createdRealTime : time.GameTime() - node.createdGameTime;
}

void TweenManager::OnFrame(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    // Callbacks may make new tweens, which land at the end of the list and are stepped in
    // this same pass; nodes are only removed after it, so the pointers stay valid.
    for (size_t i = 0; i < playing.size(); ++i) {
        // A pointer to the node, not a reference to the list entry: growing the list moves the
        // entries but leaves the nodes in place.
        PlayableNode* node = playing[i].get();
        if (!node->IsActive()) {
            IsEnded = true;
            continue;
        }
        if (node->IsSequence) {
            StepSequence(static_cast<SequenceNode&>(*node));
        } else {
            auto& tween = static_cast<TweenNode&>(*node);
            if (tween.IsNested)
                IsEnded = true; // its sequence steps it
            else
                StepTween(tween);
        }
        if (!node->IsActive()) IsEnded = true;
    }
    if (IsEnded) {
        // Nested tweens leave the list although they are still active, because their sequence's
        // item owns them from then on.
        std::erase_if(playing, [](const std::shared_ptr<PlayableNode>& node) {
            return !node->IsActive() || (!node->IsSequence && static_cast<const TweenNode&>(*node).IsNested);
        });
        IsEnded = false;
    }
}

// Elapsed excludes any delay. With a duration of 2 and 0.5 elapsed, t is 0.25; at 2 the end value
// is written and the tween finishes.
bool TweenManager::Advance(TweenNode& node, double elapsed) {
    const TweenDescription& d = node.description;
    // A zero duration finishes here, so the division below does not meet it.
    if (elapsed + TimeTolerance >= d.duration) {
        node.track->End();
        // Set before the callback runs, so inside it the tween already reads as ended and killing
        // it has no effect.
        node.state = PlayState::Finished;
        // Moved out first, so whatever the callback holds is released once it has run.
        auto callback = std::move(node.onComplete);
        node.onComplete = nullptr;
        if (callback) callback();
        return true;
    }
    // At zero elapsed, as in the frame a tween begins without delay, nothing is written.
    if (elapsed > 0.0) {
        float t = static_cast<float>(elapsed / d.duration);
        node.track->Apply(t, Evaluate(d.ease, t));
    }
    return false;
}

void TweenManager::StepTween(TweenNode& node) {
    if (!node.track->IsTargetAlive()) {
        node.state = PlayState::Killed;
        return;
    }
    const TweenDescription& d = node.description;
    // Made at 10 with a delay of 0.5, a tween seen at 10.6 has elapsed 0.1: the time past the
    // delay already counts as motion.
    double elapsed = Elapsed(node, d.IsRealTime) - d.delay;
    if (node.state == PlayState::Waiting) {
        if (elapsed + TimeTolerance < 0.0) return; // still in its delay
        node.IsDescriptionFixed = true;
        // The start value is read after the delay, so changes made to the target meanwhile are
        // taken into account.
        node.track->Begin();
        node.state = PlayState::Running;
    }
    Advance(node, elapsed);
}

bool TweenManager::IsAlive(const SequenceNode& node) {
    for (const auto& link : node.links)
        if (!link) return false;
    // A finished tween still ties the sequence to its target; only a killed one lets go of it.
    for (const auto& item : node.items)
        if (item.tween && item.tween->state != PlayState::Killed && !item.tween->track->IsTargetAlive()) return false;
    return true;
}

// Append a tween of 1 second, then join one with delay 0.5 and duration 1: the second is inserted
// at 0, starts at 0.5 and moves the end to 1.5, where the next appended item goes.
void TweenManager::LayOut(SequenceNode& node) {
    double end = 0.0;
    double lastInsert = 0.0; // where the item added last was placed, for Join
    for (auto& item : node.items) {
        switch (item.placement) {
        case SequenceNode::Placement::Append:
        case SequenceNode::Placement::Join: {
            TweenDescription& d = item.tween->description;
            double insert = item.placement == SequenceNode::Placement::Append ? end : lastInsert;
            item.start = insert + d.delay;
            end = std::max(end, item.start + d.duration);
            // Kept without the delay, so several joins in a row share one insertion point instead
            // of adding up their delays.
            lastInsert = insert;
            // Start times now depend on this delay and duration, so the setters must close even
            // for tweens not yet reached.
            item.tween->IsDescriptionFixed = true;
            break;
        }
        case SequenceNode::Placement::Interval:
            // A join after an interval starts together with the interval, not after it.
            lastInsert = end;
            item.start = end;
            end += item.interval;
            item.IsDone = true; // nothing to run; it only takes up time
            break;
        case SequenceNode::Placement::Callback:
            lastInsert = end;
            item.start = end;
            break;
        }
    }
    node.duration = end;
    // Step items in the order the timeline reaches them (a delayed Join can start after the
    // item that follows it); items starting together keep the order they were added in.
    std::stable_sort(node.items.begin(), node.items.end(),
                     [](const SequenceNode::Item& a, const SequenceNode::Item& b) { return a.start < b.start; });
}

void TweenManager::StepSequence(SequenceNode& node) {
    // Checked before anything else so that a sequence whose target is gone makes no further writes
    // this frame.
    if (!IsAlive(node)) {
        node.Stop();
        return;
    }
    if (node.state == PlayState::Waiting) {
        LayOut(node);
        node.state = PlayState::Running;
    }
    double elapsed = Elapsed(node, node.IsRealTime);
    // Items are not added once the sequence plays, so indexes stay valid through callbacks;
    // a callback may stop the sequence, which ends this pass at once.
    for (size_t i = 0; i < node.items.size(); ++i) {
        SequenceNode::Item& item = node.items[i];
        if (item.IsDone || elapsed + TimeTolerance < item.start) continue;
        if (!item.tween) {
            // Marked and moved out before the call, so the callback runs once and its captures are
            // freed afterwards.
            item.IsDone = true;
            auto callback = std::move(item.callback);
            item.callback = nullptr;
            if (callback) callback();
        } else {
            TweenNode& tween = *item.tween;
            // Killed on its own through its handle; the rest of the sequence plays on at the times
            // already laid out.
            if (tween.state == PlayState::Killed) {
                item.IsDone = true;
                continue;
            }
            if (tween.state == PlayState::Waiting) {
                tween.track->Begin();
                tween.state = PlayState::Running;
            }
            // The start already includes the tween's delay: with a start of 1.5 and the sequence
            // at 1.6, the tween stands at 0.1.
            item.IsDone = Advance(tween, elapsed - item.start);
        }
        if (node.state != PlayState::Running) return;
    }
    // Tested against the laid-out length, so a trailing interval is waited out and an empty
    // sequence completes at its first step.
    if (elapsed + TimeTolerance >= node.duration) {
        node.state = PlayState::Finished;
        auto callback = std::move(node.onComplete);
        node.onComplete = nullptr;
        if (callback) callback();
    }
}

// Compares addresses only. In a sequence, tweens that have already ended still count.
bool TweenManager::IsTargeting(const PlayableNode& node, const Object& target) const {
    if (!node.IsSequence) return static_cast<const TweenNode&>(node).track->Target() == &target;
    const auto& sequence = static_cast<const SequenceNode&>(node);
    for (const auto& link : sequence.links)
        if (link.Get() == &target) return true;
    for (const auto& item : sequence.items)
        if (item.tween && item.tween->track->Target() == &target) return true;
    return false;
}

int TweenManager::Kill(const Object& target) {
    int count = 0;
    for (auto& node : playing) {
        if (!node->IsActive()) continue;
        // A tween added this frame may still be in the list; its sequence is counted for it.
        if (!node->IsSequence && static_cast<const TweenNode&>(*node).IsNested) continue;
        if (!IsTargeting(*node, target)) continue;
        if (node->IsSequence)
            static_cast<SequenceNode&>(*node).Stop();
        else
            node->state = PlayState::Killed;
        ++count;
    }
    // Removal is left to the next sweep, because this can be called from a callback while the list
    // is being walked.
    if (count > 0) IsEnded = true;
    return count;
}

int TweenManager::RunningCount() const {
    int count = 0;
    for (const auto& node : playing) {
        if (!node->IsActive()) continue;
        if (!node->IsSequence && static_cast<const TweenNode&>(*node).IsNested) continue;
        ++count;
    }
    return count;
}

} // namespace Engine
