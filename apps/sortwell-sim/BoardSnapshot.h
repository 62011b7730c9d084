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
    //  "layout": the screen rectangles of the display and the board (BoardLayoutReport),
    //  "ui": {object name: shown text of every active label}, "cursor": {"shown"} or null}
    static nlohmann::ordered_json Capture(Engine::World& world);
};

} // namespace Sortwell::Sim
