#include "LevelsCommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace Sortwell::Levels {

namespace {

bool ParseWhole(std::string_view text, long long minValue, long long maxValue, long long& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < minValue || value > maxValue)
        return false;
    out = value;
    return true;
}

// Which options each command takes, so a stray one is named instead of ignored.
bool Takes(const std::string& command, std::string_view option) {
    static const std::vector<std::pair<std::string, std::vector<std::string_view>>> table{
        {"check", {"--json"}},
        {"solve", {"--level", "--json", "--limit"}},
        {"stats", {"--level", "--json"}},
        {"render", {"--level", "--out", "--screen"}},
        {"generate", {"--seed", "--band", "--mechanics", "--colours", "--cups", "--out", "--json"}},
    };
    for (const auto& [name, options] : table)
        if (name == command) return std::find(options.begin(), options.end(), option) != options.end();
    return false;
}

bool NeedsFile(const std::string& command) { return command != "generate"; }

} // namespace

const std::vector<std::string>& LevelsCommandLine::Commands() {
    static const std::vector<std::string> commands{"check", "solve", "stats", "render", "generate"};
    return commands;
}

bool LevelsCommandLine::Parse(const std::vector<std::string>& args, LevelsCommandLine& out, std::string& error) {
    if (args.empty()) {
        error = "name a command: check, solve, stats, render or generate";
        return false;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out.isHelp = true;
        return true;
    }
    const std::vector<std::string>& commands = Commands();
    if (std::find(commands.begin(), commands.end(), args[0]) == commands.end()) {
        error = "\"" + args[0] + "\" is not a command (check, solve, stats, render, generate)";
        return false;
    }
    out.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out.isHelp = true;
            return true;
        }
        if (!arg.starts_with("--")) {
            if (out.file || !NeedsFile(out.command)) {
                error = out.command + ": unexpected argument \"" + arg + "\"";
                return false;
            }
            out.file = arg;
            continue;
        }
        if (!Takes(out.command, arg)) {
            error = out.command + ": " + arg + " is not one of its options";
            return false;
        }
        if (arg == "--json") {
            out.isJson = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = out.command + ": " + arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        long long number = 0;
        if (arg == "--level") {
            if (!ParseWhole(value, 0, 1 << 20, number)) {
                error = "--level " + value + ": not a level index (an integer >= 0)";
                return false;
            }
            out.level = static_cast<int>(number);
        } else if (arg == "--limit") {
            if (!ParseWhole(value, 1, 1LL << 40, number)) {
                error = "--limit " + value + ": not a number of boards (an integer >= 1)";
                return false;
            }
            out.boardLimit = static_cast<std::size_t>(number);
        } else if (arg == "--seed") {
            if (!ParseWhole(value, 0, 0xffffffffLL, number)) {
                error = "--seed " + value + ": not a seed (an integer from 0 to 4294967295)";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(number);
        } else if (arg == "--out") {
            out.out = value;
        } else if (arg == "--band") {
            out.band = value;
        } else if (arg == "--mechanics") {
            std::size_t start = 0;
            while (start <= value.size()) {
                const std::size_t comma = std::min(value.find(',', start), value.size());
                if (comma > start) out.mechanics.push_back(value.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (arg == "--colours" || arg == "--cups") {
            // N, or LOW-HIGH
            const std::size_t dash = value.find('-');
            long long low = 0;
            long long high = 0;
            const long long most = arg == "--colours" ? 7 : 200;
            const bool isRange = dash != std::string::npos;
            if (!ParseWhole(std::string_view(value).substr(0, isRange ? dash : value.size()), 1, most, low) ||
                !ParseWhole(isRange ? std::string_view(value).substr(dash + 1) : std::string_view(value), low, most, high)) {
                error = arg + " " + value + ": expected N or LOW-HIGH, from 1 to " + std::to_string(most);
                return false;
            }
            (arg == "--colours" ? out.minColours : out.minCups) = static_cast<int>(low);
            (arg == "--colours" ? out.maxColours : out.maxCups) = static_cast<int>(high);
        } else if (arg == "--screen") {
            const std::size_t x = value.find('x');
            long long width = 0;
            long long height = 0;
            if (x == std::string::npos || !ParseWhole(std::string_view(value).substr(0, x), 16, 8192, width) ||
                !ParseWhole(std::string_view(value).substr(x + 1), 16, 8192, height)) {
                error = "--screen " + value + ": expected WIDTHxHEIGHT in pixels, each 16 to 8192";
                return false;
            }
            out.screenWidth = static_cast<int>(width);
            out.screenHeight = static_cast<int>(height);
        }
    }
    if (NeedsFile(out.command) && !out.file) {
        error = out.command + ": name the level file";
        return false;
    }
    if ((out.command == "solve" || out.command == "render") && !out.level) {
        error = out.command + ": say which level with --level N";
        return false;
    }
    if (out.command == "render" && !out.out) {
        error = "render: say where the picture goes with --out FILE.png";
        return false;
    }
    if (out.command == "generate" && (!out.seed || out.band.empty())) {
        error = "generate: give --seed S and --band NAME";
        return false;
    }
    return true;
}

std::string LevelsCommandLine::Usage(const std::string& command) {
    if (command == "check")
        return "usage: sortwell-levels check FILE [--json]\n"
               "  Every rule the game enforces when it loads the file, and the designer's rules: colours\n"
               "  that balance their trays, no empty belt, belts and tray lines within their places, covers\n"
               "  over cups, tutorial levels that hold what their step points at.\n"
               "  One line per problem: FILE: levels[i]...: message. --json: one JSON object instead.\n"
               "  Exit status: 0 clean, 1 problems found, 2 bad options.\n";
    if (command == "solve")
        return "usage: sortwell-levels solve FILE --level N [--json] [--limit BOARDS]\n"
               "  Whether level N (its index in the file, as the LEVEL counter counts) can be won, knowing\n"
               "  every hidden cup and tray. When it can: a winning line of presses, printed as the options\n"
               "  that win it in `sortwell-sim --levels FILE --set LEVEL=N`. When it cannot: how many boards\n"
               "  were explored, every one lost. --limit: most boards to explore (default 20000000).\n"
               "  Exit status: 0 winnable, 1 not winnable (or undecided within the limit), 2 bad options.\n";
    if (command == "stats")
        return "usage: sortwell-levels stats FILE [--level N] [--json]\n"
               "  Per level: belts by kind (straight/long/L/U), cups, colours, tray lines, trays, hidden cups\n"
               "  and trays, covered belts and cover depth, minimum presses, the win rate of random play\n"
               "  pressing any belt and pressing only belts that place a cup (exact, or ~ from 4000 seeded\n"
               "  games where the boards are too many), the share of reachable boards that can no longer be\n"
               "  won, the most cups waiting at once on a winning line, the share of partly placed presses,\n"
               "  and the mechanics the level brings first. Exit status: 0, or 2 on a bad file.\n";
    if (command == "render")
        return "usage: sortwell-levels render FILE --level N --out PICTURE.png [--screen WxH]\n"
               "  A picture of the level's starting board drawn by the game itself (default 1080x1920).\n"
               "  Needs a display, or Xvfb to make one. Exit status: 0 written, 1 not written, 2 bad options.\n";
    if (command == "generate")
        return "usage: sortwell-levels generate --seed S --band NAME [--mechanics LIST] [--colours N|A-B]\n"
               "                                [--cups A-B] [--out FILE] [--json]\n"
               "  A new level that passes check, is proven winnable, has few partly placed presses (at most\n"
               "  8% of random play's) and whose win rate under random play\n"
               "  (presses that place a cup) lies in the band: tutorial (1), breather (0.95-1), normal\n"
               "  (0.75-0.95), hard (0.4-0.65), hardest (0.2-0.45). --mechanics: a comma list. The level uses\n"
               "  parking (it cannot be won without the waiting slots), covers, deep-covers, hidden-cups and\n"
               "  hidden-trays exactly as listed; big-trays, long-belt and bent-belts when listed, never when\n"
               "  listed as no-big-trays, no-long-belt, no-bent-belts. --colours, --cups: how many (default 1-7\n"
               "  colours, 1-200 cups). Written to FILE as a file of one level (default: printed).\n"
               "  Exit status: 0 made, 1 none found, 2 bad options.\n";
    return "usage: sortwell-levels COMMAND ... (COMMAND --help for one command)\n"
           "  check FILE [--json]                     every problem of a level file\n"
           "  solve FILE --level N [--json]           can it be won, and how\n"
           "  stats FILE [--level N] [--json]         how each level plays\n"
           "  render FILE --level N --out PNG [--screen WxH]   a picture of the starting board\n"
           "  generate --seed S --band NAME [--mechanics LIST] [--out FILE]   a new level\n";
}

} // namespace Sortwell::Levels
