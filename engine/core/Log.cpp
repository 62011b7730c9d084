/*
 * Hands each line to the registered sinks, or to standard error when there are none and the
 * fallback is not muted.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    // Built on first use, so AddSink also works from static initialisers in other files.
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
bool quietFallback = false;
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        if (!quietFallback) {
            // A string_view need not end in a zero, so its length is passed along.
            std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                         static_cast<int>(text.size()), text.data());
        }
        return;
    }
    // A sink may add or remove sinks while it runs; walk a copy.
    auto snapshot = sinks;
    // A sink added during this walk gets its first line from the next Write.
    for (auto& entry : snapshot) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetQuietFallback(bool quiet) { quietFallback = quiet; }

} // namespace Engine
