#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/PlayableNode.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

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
