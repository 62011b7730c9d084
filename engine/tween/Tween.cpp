/*
 * Implements the handle through which a tween is described and stopped. Each call locks the weak
 * pointer first, so a handle that is empty or outlives its tween does nothing. The setters write
 * into the description the manager reads at every step, which is why they close once the tween, or
 * the sequence holding it, has begun.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

std::shared_ptr<TweenNode> Tween::Editable(const char* who) const {
    auto n = node.lock();
    if (!n || !n->IsActive()) return nullptr; // ended: nothing to describe any more
    // The flag is still clear during a tween's own delay, so its setters work until that runs out.
    if (n->IsDescriptionFixed) {
        Log::Error(std::string(who) + ": the tween has already begun; set it up in the frame it is made");
        return nullptr;
    }
    return n;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto n = Editable("Tween::SetEase")) n->description.ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto n = Editable("Tween::SetDelay")) {
        if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
            Log::Error("Tween::SetDelay: the delay " + std::to_string(seconds) + " is not a time; using 0");
            seconds = 0.0f;
        }
        n->description.delay = seconds;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool isRealTime) {
    if (auto n = Editable("Tween::SetRealTime")) n->description.IsRealTime = isRealTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // The callback is not part of the motion, so it may be replaced while the tween runs.
    auto n = node.lock();
    if (n && n->IsActive()) n->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() {
    auto n = node.lock();
    // Inside a sequence a killed tween is skipped, but its time on the timeline stays taken.
    if (n && n->IsActive()) n->state = PlayState::Killed;
}

bool Tween::IsPlaying() const {
    auto n = node.lock();
    return n && n->IsActive();
}

} // namespace Engine
