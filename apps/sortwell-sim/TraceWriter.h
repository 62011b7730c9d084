#pragma once
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Sortwell::Sim {

// Writes the run's trace: one JSON object per line, each stamped with the game time of the
// frame it happened in, so a trace reads in time order and can be filtered line by line.
class TraceWriter {
public:
    TraceWriter(const Engine::World& world, std::FILE* out);

    // {"t": <game time, 3 decimals>, "ev": ev, ...fields in the order given}
    void Write(std::string_view ev, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    // The same, stamped with another moment of game time (a press is stamped with the frame
    // that will see it, though it is fed before that frame starts).
    void WriteAt(double gameTime, std::string_view ev, const nlohmann::ordered_json& fields);
    // Game time rounded to milliseconds, as the trace shows it.
    double Now() const;
    static double Rounded(double gameTime);

private:
    const Engine::World& world;
    std::FILE* out;
};

} // namespace Sortwell::Sim
