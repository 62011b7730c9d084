#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// One run of the game binary, seen from outside: exit status and what it printed.
class GameProcess {
public:
    int exitCode = -1;
    bool IsTimedOut = false;
    std::string output;
    std::string errors;

    // Runs the game with these arguments and waits (killing it after timeoutSeconds). The
    // environment is the test's own with `set` applied; a value of nullopt removes the name.
    // With terminateAfterSeconds, the game is sent SIGTERM (as by a session ending) then. With
    // fileSizeLimit, no file the game writes can grow past that many bytes (as on a full disk).
    static GameProcess Run(const std::vector<std::string>& args,
                           const std::map<std::string, std::optional<std::string>>& set = {},
                           double timeoutSeconds = 90, double terminateAfterSeconds = -1, long long fileSizeLimit = -1);
    // Standard output split into lines.
    std::vector<std::string> Lines() const;
};
