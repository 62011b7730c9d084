#pragma once
#include <string>

#include "engine/input/Input.h"

namespace Sortwell::Apps {

// A keyboard key a command line asks for at a moment of game time.
struct ScheduledKey {
    double time = 0.0;
    Engine::Key key = Engine::Key::None;
    std::string argument; // as written

    // "SECONDS:KEY". Returns an empty text, or what is wrong with the value.
    static std::string Parse(const std::string& value, ScheduledKey& out);
};

} // namespace Sortwell::Apps
