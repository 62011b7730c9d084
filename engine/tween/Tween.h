#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

struct TweenNode;

// A weak handle to one tween. Copies name the same tween; once the tween has ended (or its
// world is gone) every call is harmless and IsPlaying answers false.
//
// The setters finish describing the tween and are meant for the frame it is made in:
// the ease, delay and clock cannot change once it has begun (an error line says so).
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before the start value is captured and the motion begins.
    Tween& SetDelay(float seconds);
    // Count unscaled time, so the tween runs on while the game is slowed or paused.
    // Inside a sequence the sequence's clock counts instead.
    Tween& SetRealTime(bool isRealTime = true);
    // Called once, after the end value has been written. Never called for a tween that was
    // killed or whose target was destroyed.
    Tween& OnComplete(std::function<void()> callback);

    // Stops it where it is, without calling its completion callback.
    void Kill();
    // True from the moment it is made (also while it waits for its delay or its place in a
    // sequence) until it finishes or is stopped.
    bool IsPlaying() const;

private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(const std::shared_ptr<TweenNode>& node) : node(node) {}
    std::shared_ptr<TweenNode> Editable(const char* who) const;

    std::weak_ptr<TweenNode> node;
};

} // namespace Engine
