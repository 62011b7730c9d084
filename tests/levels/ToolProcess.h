/*
 * Runs command-line programs through the shell and captures their printed text and exit status.
 * RunLevels and Sim supply the program path to RunProgram, which quotes each part before popen;
 * Words separately cuts text into tokens.
 */
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace LevelsKit {

struct Output {
    // Stays -1 when the pipe cannot be opened; also -1 when the shell did not exit normally.
    int status = -1;
    std::string text;  // what it printed
};

inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so it closes, adds \' and reopens:
    // it's becomes 'it'\''s'.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a built program with its arguments, as a shell script would.
// Standard error is kept with standard output unless it is asked to be left out.
inline Output RunProgram(const std::string& program, const std::vector<std::string>& args, bool withErrors = true) {
    std::string command = Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += withErrors ? " 2>&1" : " 2>/dev/null";
    Output output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    // Drains the pipe to its end before pclose, and appends by length so zero bytes survive.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.text.append(buffer, n);
    const int status = pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

inline Output RunLevels(const std::vector<std::string>& args, bool withErrors = true) {
    return RunProgram(SORTWELL_LEVELS_PATH, args, withErrors);
}
inline Output Sim(const std::vector<std::string>& args) { return RunProgram(SORTWELL_SIM_PATH, args); }

// Runs of separators give no empty words: "a  b\n" yields a and b. Tabs stay inside words.
inline std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

} // namespace LevelsKit
