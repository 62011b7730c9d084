/*
 * Records what a sequence will play and leaves all timing to the manager, which turns the items
 * into start times at the sequence's first step. Edits to the timeline or its clock pass through
 * one gate that refuses them once that step has happened, while the completion callback, links and
 * stopping stay open until the sequence ends. A refused call logs or does nothing and still
 * returns the same handle, so a chain of calls carries on.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/SequenceNode.h"

namespace Engine {

// The returned pointer keeps the node alive for the length of the edit; null means the reason has
// already been logged.
std::shared_ptr<SequenceNode> Sequence::Editable(const char* who) const {
    auto n = node.lock();
    if (!n || !n->IsActive()) {
        Log::Error(std::string(who) + ": the sequence has ended or was never made; nothing is added");
        return nullptr;
    }
    if (n->state != PlayState::Waiting) {
        Log::Error(std::string(who) + ": the sequence is already playing; build it in the frame it is made");
        return nullptr;
    }
    return n;
}

Sequence& Sequence::Add(Tween tween, bool isJoin, const char* who) {
    auto sequence = Editable(who);
    if (!sequence) return *this; // the tween, if any, carries on by itself
    auto t = tween.node.lock();
    if (!t || !t->IsActive()) {
        Log::Error(std::string(who) + ": the tween has ended or was never made; nothing is added");
        return *this;
    }
    if (t->IsNested) {
        Log::Error(std::string(who) + ": the tween already belongs to a sequence; it stays there");
        return *this;
    }
    // A tween still waiting out its own delay passes this test, and that delay then counts from
    // its place in the sequence.
    if (t->state != PlayState::Waiting || t->IsDescriptionFixed) {
        Log::Error(std::string(who) + ": the tween has already begun on its own; it is left out of the sequence");
        return *this;
    }
    // Set before t is moved into the item, since t is null after the move.
    t->IsNested = true; // the manager stops stepping it; the sequence does from now on
    SequenceNode::Item item;
    item.placement = isJoin ? SequenceNode::Placement::Join : SequenceNode::Placement::Append;
    item.tween = std::move(t);
    sequence->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::Append(Tween tween) { return Add(std::move(tween), false, "Sequence::Append"); }

Sequence& Sequence::Join(Tween tween) { return Add(std::move(tween), true, "Sequence::Join"); }

Sequence& Sequence::AppendInterval(float seconds) {
    auto n = Editable("Sequence::AppendInterval");
    if (!n) return *this;
    // Negated so that NaN fails too; an infinite wait would give the sequence an end it never
    // reaches.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Error("Sequence::AppendInterval: the interval " + std::to_string(seconds) + " is not a time; using 0");
        seconds = 0.0f;
    }
    SequenceNode::Item item;
    item.placement = SequenceNode::Placement::Interval;
    item.interval = seconds;
    n->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto n = Editable("Sequence::AppendCallback");
    if (!n) return *this;
    SequenceNode::Item item;
    item.placement = SequenceNode::Placement::Callback;
    item.callback = std::move(callback);
    n->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    auto n = node.lock();
    // Replaces any earlier callback; there is one per sequence.
    if (n && n->IsActive()) n->onComplete = std::move(callback);
    return *this;
}

Sequence& Sequence::SetRealTime(bool isRealTime) {
    if (auto n = Editable("Sequence::SetRealTime")) n->IsRealTime = isRealTime;
    return *this;
}

Sequence& Sequence::LinkTo(Object& owner) {
    // Linking only narrows when the sequence may run, so it is welcome at any time.
    auto n = node.lock();
    if (n && n->IsActive()) n->links.emplace_back(&owner);
    return *this;
}

void Sequence::Kill() {
    auto n = node.lock();
    // Only states change here; the manager drops the node in its next pass.
    if (n && n->IsActive()) n->Stop();
}

bool Sequence::IsPlaying() const {
    auto n = node.lock();
    return n && n->IsActive();
}

} // namespace Engine
