#include "TraceWriter.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"

namespace Sortwell::Sim {

TraceWriter::TraceWriter(const Engine::World& world, std::FILE* out) : world(world), out(out) {}

double TraceWriter::Rounded(double gameTime) { return std::round(gameTime * 1000.0) / 1000.0; }

double TraceWriter::Now() const { return Rounded(world.GetTime().GameTime()); }

void TraceWriter::Write(std::string_view ev, const nlohmann::ordered_json& fields) {
    WriteAt(world.GetTime().GameTime(), ev, fields);
}

void TraceWriter::WriteAt(double gameTime, std::string_view ev, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    line["t"] = Rounded(gameTime);
    line["ev"] = ev;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Replace, not throw, on text that is not UTF-8: a trace line must never end the run.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), out);
    // Flushed line by line so a reader sees each event as it happens, and nothing is lost if
    // the run is interrupted.
    std::fflush(out);
}

} // namespace Sortwell::Sim
