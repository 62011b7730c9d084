#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sortwell::Levels {

// What one run of the designer's tool is asked to do. All option reading lives here.
struct LevelsCommandLine {
    std::string command;  // check, solve, stats, render or generate
    std::optional<std::filesystem::path> file;
    std::optional<int> level;
    bool IsJson = false;
    bool IsHelp = false;
    std::optional<std::filesystem::path> out;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::optional<std::uint32_t> seed;
    std::string band;
    std::vector<std::string> mechanics;
    int minColours = 1;
    int maxColours = 7;
    int minCups = 1;
    int maxCups = 200;
    std::size_t boardLimit = 0;  // 0: the command's own

    static const std::vector<std::string>& Commands();
    // Reads the arguments after the program name. False with a one-line reason on bad input.
    static bool Parse(const std::vector<std::string>& args, LevelsCommandLine& out, std::string& error);
    // The tool's usage, or one command's when `command` names one.
    static std::string Usage(const std::string& command = {});
};

} // namespace Sortwell::Levels
