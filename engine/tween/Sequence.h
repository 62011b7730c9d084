#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceNode.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;
struct SequenceNode;

// A weak handle to a timeline of tweens, waits and callbacks (Tweens::CreateSequence).
//
// The timeline is laid out when the sequence begins (in the Tweens phase of the frame it was
// made): Append places an item at the current end, Join at the start of the item added just
// before it, and a tween's own delay shifts it further. A tween handed to a sequence no longer
// runs on its own; it captures its start value when the sequence reaches it. Times are
// measured from the sequence's start, so leftover frame time carries from one item to the
// next and long chains keep to the clock.
//
// Build it in the frame it is made; once it plays, adding is refused with an error line.
class Sequence {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Called after the last item, unless the sequence was stopped.
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& SetRealTime(bool isRealTime = true);
    // Ends the sequence silently when this object is destroyed, as the targets of its tweens do.
    Sequence& LinkTo(Object& owner);

    // Stops it and every tween in it, without callbacks.
    void Kill();
    bool IsPlaying() const;

private:
    friend class TweenManager;
    explicit Sequence(const std::shared_ptr<SequenceNode>& node) : node(node) {}
    std::shared_ptr<SequenceNode> Editable(const char* who) const;
    Sequence& Add(Tween tween, bool isJoin, const char* who);

    std::weak_ptr<SequenceNode> node;
};

} // namespace Engine
