#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One run of the scenario runner binary, seen from outside: exit code, the trace lines parsed,
// and what it wrote to standard error.
class SimProcess {
public:
    using Json = nlohmann::ordered_json;

    int exitCode = -1;
    std::vector<Json> events;
    std::string errors;
    std::string output; // standard output as written

    // Runs the runner with these arguments and waits for it. With stopAfterFirstLine, the
    // runner gets SIGTERM once its first trace line has arrived.
    static SimProcess Run(const std::vector<std::string>& args, bool stopAfterFirstLine = false);

    std::vector<Json> Of(const std::string& ev) const;
    // Time of the first event of this kind whose field `key` equals `value`.
    std::optional<double> FirstTime(const std::string& ev, const std::string& key, const Json& value) const;
    // Every event of this kind whose field `key` equals `value`.
    std::vector<Json> Matching(const std::string& ev, const std::string& key, const Json& value) const;
    // The closing board line (null when the run did not end with one).
    Json Board() const;
};
