#pragma once
#include <functional>
#include <utility>

namespace Engine {

// A disconnect handle for one listener of an Event. Disconnecting twice, or after the event
// itself is gone, is harmless.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnectFn(std::move(disconnect)) {}
    void Disconnect() {
        if (disconnectFn) {
            auto fn = std::move(disconnectFn);
            disconnectFn = nullptr;
            fn();
        }
    }
    bool IsConnected() const { return static_cast<bool>(disconnectFn); }

private:
    std::function<void()> disconnectFn;
};

} // namespace Engine
