/*
 * Turns the words after the program name into a LevelsCommandLine, or into a one-line reason for
 * refusing them. The first word selects a command and its texts, then Declare registers that
 * command's options on a shared CommandLine parser, with handlers that write straight into the
 * caller's struct. Checks on which options must be given run only after parsing succeeds. Usage
 * goes through the same Declare, so help and parsing work from one set of declarations.
 */
#include "LevelsCommandLine.h"

#include <algorithm>

#include "apps/shared/CommandLine.h"
#include "apps/shared/OptionValue.h"

namespace Sortwell::Levels {

namespace {

using Apps::CommandLine;
using Apps::OptionValue;

// One command's texts. The name is compared exactly, case included; the synopsis serves both the
// command's own help and its line in the tool's usage.
struct CommandText {
    const char* name;
    const char* synopsis;
    const char* summary;
};

// Parse accepts a command only if it has an entry here, and ToolUsage lists them in this order. A
// new command also needs its options in Declare, its name in Commands and in the error texts of
// Parse, and a branch in LevelsCommands::Run.
const CommandText Texts[] = {
    {"check", "FILE [--json]",
     "Every rule the game enforces when it loads the file, and the designer's rules: colours that\n"
     "balance their trays, no empty belt, belts and tray lines within their places, covers over cups,\n"
     "belts turned about y only, tutorial levels that hold what their step points at, and each level\n"
     "played on 3:4, 9:16, 9:21 and square screens (everything on screen and clear of the display,\n"
     "every cover drawn over the belt it shuts, press areas a fingertip wide, also where a higher\n"
     "belt's area draws back off a lower arrow, every free arrow reachable). One line per problem:\n"
     "FILE: levels[i]...: message.\n"
     "Exit status: 0 clean, 1 problems found, 2 bad options."},
    {"solve", "FILE --level N [--json] [--limit BOARDS]",
     "Whether level N (its index in the file, as the LEVEL counter counts) can be won, knowing every\n"
     "hidden cup and tray. When it can: a winning line of presses, printed as the options that win it\n"
     "in `sortwell-sim --levels FILE --set LEVEL=N` on a fresh store (checked in the game scene\n"
     "before it is printed). When it cannot: how many boards were explored, every one lost.\n"
     "Exit status: 0 winnable, 1 not winnable or undecided within the limit, 2 bad options."},
    {"stats", "FILE [--level N] [--json]",
     "Per level: belts by kind (straight/long/L/U), cups, colours, tray lines, trays, hidden cups and\n"
     "trays, covered belts and cover depth, the fewest presses, the win rate of random play pressing\n"
     "any belt and pressing only belts that place a cup (exact, or ~ from 4000 seeded games where the\n"
     "boards are too many), the share of reachable boards that can no longer be won, the most cups\n"
     "waiting at once on a winning line, the share of partly placed presses, and the mechanics the\n"
     "level brings first. Exit status: 0, or 2 on a bad file or options."},
    {"render", "FILE --level N --out PICTURE.png [--screen WxH]",
     "A picture of the level's starting board, drawn by the game's own renderers off screen (a\n"
     "surfaceless EGL context; EGL's default display, such as Xvfb, when that is missing).\n"
     "Exit status: 0 written, 1 not written, 2 bad options."},
    {"generate", "--seed S --band NAME [--mechanics LIST] [--colours N|A-B] [--cups A-B]\n"
                 "                         [--out FILE] [--json]",
     "A new level that passes check, is proven winnable, keeps partly placed presses rare (at most 8%\n"
     "of random play's) and whose win rate under random play (presses that place a cup) lies in the\n"
     "band: tutorial (1), breather (0.95-1), normal (0.75-0.95), hard (0.4-0.65), hardest (0.2-0.45).\n"
     "Written to FILE as a file of one level (default: printed).\n"
     "Exit status: 0 made, 1 none found, 2 bad options."},
};

// Null for a name that is not in the table, the empty one included; Usage relies on that to fall
// back to the whole tool's usage.
const CommandText* TextOf(const std::string& command) {
    for (const CommandText& text : Texts)
        if (command == text.name) return &text;
    return nullptr;
}

// Generate makes its level from a seed, so it is the one command that declares no FILE; the others
// dereference the file later without testing it.
bool NeedsFile(const std::string& command) { return command != "generate"; }

// Reads N or LOW-HIGH and returns an empty string on success, otherwise the reason. With most at
// 7, "3" gives 3 and 3, "2-5" gives 2 and 5, and "5-2" is refused because the upper number may not
// be below the lower. Both outputs keep their old values on a refusal.
std::string Range(const std::string& value, int most, int& low, int& high) {
    const std::size_t dash = value.find('-');
    long long first = 0;
    long long last = 0;
    const bool isRange = dash != std::string::npos;
    const std::string_view text(value);
    // The left call must run first: it fills first, which is then the lower bound for the second
    // number. Without a dash both calls read the whole text, so the two ends come out equal.
    if (!OptionValue::Integer(text.substr(0, isRange ? dash : text.size()), 1, most, first) ||
        !OptionValue::Integer(isRange ? text.substr(dash + 1) : text, first, most, last))
        return "expected N or LOW-HIGH, from 1 to " + std::to_string(most);
    low = static_cast<int>(first);
    high = static_cast<int>(last);
    return {};
}

// Each command's options, with the handlers that keep their values.
void Declare(const std::string& command, CommandLine& line, LevelsCommandLine& into) {
    // The handlers keep a reference to into and run later, inside line.Parse, so the struct has to
    // outlive the parser. Those that take a value return an empty string to accept it, or the
    // reason to refuse it.
    const auto level = [&into](const std::string& v) {
        long long number = 0;
        // The bound of 1048576 keeps the cast to int lossless. Whether the file has such a level
        // is known only once it is loaded, so HasLevel tests that.
        if (!OptionValue::Integer(v, 0, 1 << 20, number)) return std::string("not a level index (an integer >= 0)");
        into.level = static_cast<int>(number);
        return std::string();
    };
    const auto json = [&into] { into.IsJson = true; };
    const auto out = [&into](const std::string& v) {
        if (v.empty()) return std::string("the file name is empty");
        into.out = v;
        return std::string();
    };
    if (NeedsFile(command)) {
        line.Positional("FILE", "the level file", [&into](const std::string& v) {
            if (v.empty()) return std::string("the file name is empty");
            into.file = v;
            return std::string();
        });
    }
    if (command == "check") {
        line.Flag("--json", "one JSON object instead of lines", json);
    } else if (command == "solve") {
        line.Value("--level", "N", "the level's index in the file", level);
        line.Flag("--json", "one JSON object: the verdict, the presses, the boards explored, the runner's options", json);
        line.Value("--limit", "BOARDS", "most boards to explore (default 5000000)", [&into](const std::string& v) {
            long long number = 0;
            // Zero is refused because a boardLimit of 0 means that no limit was given and the
            // command uses its own.
            if (!OptionValue::Integer(v, 1, 1LL << 40, number)) return std::string("not a number of boards (an integer >= 1)");
            into.boardLimit = static_cast<std::size_t>(number);
            return std::string();
        });
    } else if (command == "stats") {
        line.Value("--level", "N", "only this level (what it introduces still counts the levels before it)", level);
        line.Flag("--json", "one JSON object instead of the table", json);
    } else if (command == "render") {
        line.Value("--level", "N", "the level's index in the file", level);
        line.Value("--out", "PICTURE.png", "where the picture goes", out);
        // The same sides as the game's window and the runner take; a driver that cannot draw
        // that large off screen says so when the picture is made.
        line.Value("--screen", "WxH",
                   "the screen in pixels (default 1080x1920), " + std::to_string(OptionValue::SmallestScreenSide) + " to " +
                       std::to_string(OptionValue::LargestScreenSide) + " each",
                   [&into](const std::string& v) { return OptionValue::ScreenSize(v, "pixels", into.screenWidth, into.screenHeight); });
    } else if (command == "generate") {
        line.Value("--seed", "S", "the search's seed, 0 to 4294967295: the same seed gives the same level",
                   [&into](const std::string& v) {
                       // A seed can be as large as 4294967295, beyond a 32-bit int, so it is read
                       // wide and narrowed after the range test.
                       long long number = 0;
                       if (!OptionValue::Integer(v, 0, 0xffffffffLL, number))
                           return std::string("not a seed (an integer from 0 to 4294967295)");
                       into.seed = static_cast<std::uint32_t>(number);
                       return std::string();
                   });
        line.Value("--band", "NAME", "tutorial, breather, normal, hard or hardest", [&into](const std::string& v) {
            into.band = v;
            return std::string();
        });
        line.Value("--mechanics", "LIST",
                   "comma list: parking (it cannot be won without the waiting slots), covers,\n"
                   "deep-covers, hidden-cups and hidden-trays are used exactly as listed; big-trays,\n"
                   "long-belt and bent-belts when listed, never when listed as no-big-trays,\n"
                   "no-long-belt, no-bent-belts",
                   [&into](const std::string& v) {
                       // Splits at commas and drops empty items. For "covers,,big-trays" start
                       // goes 0, 7, 8, 18: the first pass adds covers, the second finds its comma
                       // at 7 and adds nothing, the third adds big-trays, and 18 is past the size
                       // of 17. Names are checked later, in Generate.
                       std::size_t start = 0;
                       while (start <= v.size()) {
                           const std::size_t comma = std::min(v.find(',', start), v.size());
                           if (comma > start) into.mechanics.push_back(v.substr(start, comma - start));
                           start = comma + 1;
                       }
                       return std::string();
                   });
        line.Value("--colours", "N|A-B", "how many colours (default 1-7)",
                   [&into](const std::string& v) { return Range(v, 7, into.minColours, into.maxColours); });
        line.Value("--cups", "A-B", "how many cups (default 1-200)",
                   [&into](const std::string& v) { return Range(v, 200, into.minCups, into.maxCups); });
        line.Value("--out", "FILE", "write the level file here instead of printing it", out);
        line.Flag("--json", "one JSON object: the level, its stats and the search's tries", json);
    }
}

std::string ToolUsage() {
    std::string text = "usage: sortwell-levels COMMAND ... (sortwell-levels COMMAND --help for one)\n";
    for (const CommandText& command : Texts) text += std::string("  ") + command.name + " " + command.synopsis + "\n";
    return text;
}

} // namespace

const std::vector<std::string>& LevelsCommandLine::Commands() {
    static const std::vector<std::string> commands{"check", "solve", "stats", "render", "generate"};
    return commands;
}

// Fills out as it goes and never resets it, so it should come in freshly made, and it may be half
// filled after a false return. True with IsHelp set means that required options may be missing.
bool LevelsCommandLine::Parse(const std::vector<std::string>& args, LevelsCommandLine& out, std::string& error) {
    if (args.empty()) {
        error = "name a command: check, solve, stats, render or generate";
        return false;
    }
    // The command stays empty here, which makes Usage print the whole tool's usage instead of one
    // command's.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out.IsHelp = true;
        return true;
    }
    if (!TextOf(args[0])) {
        error = "\"" + CommandLine::Shown(args[0]) + "\" is not a command (check, solve, stats, render, generate)";
        return false;
    }
    out.command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const CommandText& text = *TextOf(out.command);
    CommandLine line("sortwell-levels " + out.command, text.synopsis, text.summary);
    Declare(out.command, line, out);
    switch (line.Parse(rest, error)) {
    case CommandLine::Outcome::Help: out.IsHelp = true; return true;
    case CommandLine::Outcome::Refused: error = out.command + ": " + error; return false;
    case CommandLine::Outcome::Run: break;
    }
    // Solve and Render dereference the level without a test, so it has to be settled here. Stats
    // is left out: with no level it covers the whole file.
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
    const CommandText* text = TextOf(command);
    if (!text) return ToolUsage();
    LevelsCommandLine ignored;
    CommandLine line("sortwell-levels " + command, text->synopsis, text->summary);
    // The handlers need a struct to refer to, though nothing reads it afterwards. It is declared
    // before line, so it also outlives the parser that holds them.
    Declare(command, line, ignored);
    return line.Usage();
}

} // namespace Sortwell::Levels
