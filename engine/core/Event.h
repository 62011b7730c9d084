#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace Engine {

// A multicast event. Listeners are called in the order they were added. A listener removed
// while the event is being raised is not called afterwards; one added while raising waits for
// the next raise. Components should subscribe through Component::Subscribe, which removes the
// listener when the component is destroyed.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->handler = std::move(handler);
        state->entries.push_back(entry);
        std::weak_ptr<State> weakState = state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Connection([weakState, weakEntry] {
            auto s = weakState.lock();
            auto e = weakEntry.lock();
            if (!s || !e) return;
            e->IsRemoved = true;
            std::erase(s->entries, e);
        });
    }

    bool HasListeners() const { return !state->entries.empty(); }
    int ListenerCount() const { return static_cast<int>(state->entries.size()); }

    void Raise(Args... args) const {
        auto snapshot = state->entries;
        for (auto& entry : snapshot)
            if (!entry->IsRemoved) entry->handler(args...);
    }

    void Clear() {
        for (auto& e : state->entries) e->IsRemoved = true;
        state->entries.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool IsRemoved = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state;
};

} // namespace Engine
