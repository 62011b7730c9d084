#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Error };

// The platform log. Lines go to every sink in the order the sinks were added; with no sink
// added they go to standard error, so a bare tool still reports. Tests and the scenario runner
// add a sink to capture lines. Sinks are process-wide and are removed by the id AddSink returned.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Mutes the standard-error fallback while a sink is present (the default) or always.
    static void SetQuietFallback(bool quiet);
};

} // namespace Engine
