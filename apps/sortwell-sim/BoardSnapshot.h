#pragma once
#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Sortwell::Sim {

// The board and the interface as they stand, for the last line of a trace.
class BoardSnapshot {
public:
    // {"level": index or null, "belts": [[colour, ...] front first, ...],
    //  "slots": [[colour, ...], ...], "lines": [[{"color", "type", "cups"}, ...] front first, ...],
    //  "ui": {object name: shown text of every active label}}
    static nlohmann::ordered_json Capture(const Engine::World& world);
};

} // namespace Sortwell::Sim
