/*
 * Registers a sink for its own lifetime and stores a copy of each line it is handed.
 */
#include "engine/core/LogCapture.h"

#include <string>

namespace Engine {

LogCapture::LogCapture() {
    sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not matches: two hits in one line give 1.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& line : lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace Engine
