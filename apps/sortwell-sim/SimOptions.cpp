/*
 * Turns the scenario runner's command line into a checked set of options, or into the usage text.
 * One declaration routine ties each option to a callback that checks its text and stores it, and
 * parsing and usage both go through that routine, so the help lists the same options that are
 * accepted. Parsing fills a local object, then makes the checks that need several options at once,
 * sorts presses and keys by time, and hands the result over only if nothing was refused. A
 * callback reports failure by returning a one-line reason; an empty string means the value was
 * taken.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "apps/shared/OptionValue.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "engine/time/Time.h"

namespace Sortwell::Sim {

namespace {

using Apps::CommandLine;
using Apps::OptionValue;

constexpr const char* Synopsis =
    "[--levels FILE] [--prefs FILE] [--set KEY=INT]... [--seed N] [--screen WxH]\n"
    "                    [--tap SECONDS:belt=I]... [--tap SECONDS:X,Y]... [--click SECONDS:OBJECT_NAME]...\n"
    "                    [--key SECONDS:KEY]... [--scene NAME] [--until SECONDS] [--autoplay]";

constexpr const char* Summary =
    "Plays the game scene (or the one --scene names) headless at 60 frames per second and writes\n"
    "what happens to standard output, one JSON object per line.";

// The separator goes in front of each name once the text is non-empty, so no comma leads or
// trails: Game and Demo give "Game, Demo", and an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

// The --scene callback accepts exactly these names and quotes them in its refusal, so a new scene
// has to be added here before a run can open it. Parse sets the first one as its default
// separately; keep the two in step.
std::vector<std::string> SimOptions::SceneNames() { return {GameScene::Name, DemoScene::Name, LoadingScene::Name}; }

// The callbacks hold `into` by reference, so it must live as long as the line that may call them;
// Parse and Usage keep both as locals of one function. Callbacks for single values overwrite what
// is there, while those for presets, presses and keys append.
void SimOptions::Declare(CommandLine& line, SimOptions& into) {
    line.Value("--levels", "FILE", "level database to play (default: the shipped levels)", [&into](const std::string& v) {
        if (v.empty()) return std::string("the file name is empty");
        into.levelsPath = v;
        return std::string();
    });
    line.Value("--prefs", "FILE", "saved-values store, an SQLite file (default: a fresh store in memory)",
               [&into](const std::string& v) {
                   if (v.empty()) return std::string("the file name is empty");
                   into.prefsPath = v;
                   return std::string();
               });
    line.Value("--set", "KEY=INT", "save a value before the game starts, e.g. --set LEVEL=7", [&into](const std::string& v) {
        // Splits at the first '=', so a key cannot contain one. LEVEL=7 gives eq 5, the key LEVEL
        // and the number text 7; =7 is refused because its key is empty.
        const size_t eq = v.find('=');
        if (eq == std::string::npos || eq == 0) return std::string("expected KEY=INT");
        long long number = 0;
        // The 32-bit range is enforced while the number is still a long long, which makes the
        // narrowing to int below lossless.
        if (!OptionValue::Integer(std::string_view(v).substr(eq + 1), INT32_MIN, INT32_MAX, number))
            return "\"" + CommandLine::Shown(v.substr(eq + 1)) + "\" is not a 32-bit integer";
        // A key given twice is stored twice, in command-line order; nothing is merged here.
        into.presets.emplace_back(v.substr(0, eq), static_cast<int>(number));
        return std::string();
    });
    line.Value("--seed", "N", "seed of the random stream (default 0)", [&into](const std::string& v) {
        long long number = 0;
        // UINT32_MAX does not fit a 32-bit int but does fit a long long, so the whole seed range
        // can be checked before the cast.
        if (!OptionValue::Integer(v, 0, UINT32_MAX, number))
            return "expected an integer from 0 to " + std::to_string(UINT32_MAX);
        into.seed = static_cast<std::uint32_t>(number);
        return std::string();
    });
    line.Value("--screen", "WxH",
               "the phone's screen in pixels (default 1080x1920), " + std::to_string(OptionValue::SmallestScreenSide) +
                   " to " + std::to_string(OptionValue::LargestScreenSide) + " each",
               [&into](const std::string& v) { return OptionValue::ScreenSize(v, "pixels", into.screenWidth, into.screenHeight); });
    // A press joins the list only after it parsed without a reason, so a refused argument leaves
    // the list as it was.
    const auto tap = [&into](const std::string& v) {
        ScheduledPress press;
        std::string reason = ScheduledPress::ParseTap(v, press);
        if (reason.empty()) into.presses.push_back(std::move(press));
        return reason;
    };
    line.Value("--tap", "S:belt=I", "at game time S press where belt I's arrow is drawn; refused when the arrow\n"
                                    "is off the screen or a UI element covers it", tap);
    // Adds only the help for the second way to write --tap. Both forms reach the callback above,
    // where ParseTap tells them apart.
    line.Form("--tap", "S:X,Y", "at game time S press pixel X,Y of the screen (origin bottom-left)");
    line.Alias("--press", "--tap");
    line.Value("--click", "S:NAME", "at game time S press the centre of the UI element named NAME (or\n"
                                    "PARENT/NAME where several share the name, as the board line's ui map\n"
                                    "writes it); refused when the centre is off the screen or covered",
               [&into](const std::string& v) {
                   ScheduledPress press;
                   std::string reason = ScheduledPress::ParseClick(v, press);
                   if (reason.empty()) into.presses.push_back(std::move(press));
                   return reason;
               });
    line.Value("--key", "S:KEY", "at game time S press keyboard key KEY: A-Z, 0-9, Space, Return, Escape,\n"
                                 "Backspace, Tab, Left, Right, Up, Down (C shows the capture pointer); letters,\n"
                                 "digits, Space, Backspace and Return also type into a focused text field",
               [&into](const std::string& v) {
                   ScheduledKey key;
                   std::string reason = ScheduledKey::Parse(v, key);
                   if (reason.empty()) into.keys.push_back(std::move(key));
                   return reason;
               });
    line.Value("--scene", "NAME", "open scene NAME instead of the game scene: Game (default), Demo (the\n"
                                  "screens without a board, with ShowWinButton and ShowGameOverButton) or\n"
                                  "Loading (the game as the window starts it: the loading screen first)",
               [&into](const std::string& v) {
                   const std::vector<std::string> known = SceneNames();
                   // The comparison is exact, so case matters: Game is found and game is refused.
                   if (std::find(known.begin(), known.end(), v) == known.end())
                       return "there is no scene named \"" + CommandLine::Shown(v) + "\"; the scenes are " + Listed(known);
                   into.scene = v;
                   return std::string();
               });
    line.Value("--until", "S", "stop at game time S (default 30)", [&into](const std::string& v) {
        if (!OptionValue::Seconds(v, into.until)) return std::string("expected a time in seconds (a number >= 0)");
        return std::string();
    });
    line.Flag("--autoplay", "let the autoplayer play every level that is loaded; its presses are checked\n"
                            "and traced like those of --tap",
              [&into] { into.IsAutoplay = true; });
    line.Note("A press that no finger could make (off the screen, or on a target another control covers) ends\n"
              "the run with exit code 2; a run stopped before a press is due names it and exits with 1. Bad\n"
              "options: a message, this text and exit code 2.");
}

// `out` is assigned only at the very end, so after Help or Refused the caller's object is
// unchanged and must not be taken for the parsed options.
CommandLine::Outcome SimOptions::Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions options;
    // The scene member starts out empty in the class, so the default has to be set before parsing;
    // --scene then replaces it.
    options.scene = GameScene::Name;
    CommandLine line("sortwell-sim", Synopsis, Summary);
    Declare(line, options);
    const CommandLine::Outcome outcome = line.Parse(args, error);
    if (outcome != CommandLine::Outcome::Run) return outcome;
    // Checked once every option is read, so --screen may come after the presses it bounds.
    for (const ScheduledPress& press : options.presses) {
        // The upper edges are exclusive: with a width of 1080, x = 1079 passes and x = 1080 is
        // refused.
        const bool isOnScreen = press.pixel.x < static_cast<float>(options.screenWidth) &&
                                press.pixel.y < static_cast<float>(options.screenHeight);
        // Only a pixel press can be judged now. Where a belt's arrow or a UI element lies depends
        // on the running game, so those presses are aimed when they are made.
        if (press.kind == ScheduledPress::Kind::Pixel && !isOnScreen) {
            error = CommandLine::Refusal("--tap", press.argument,
                                         "the pixel lies outside the " + std::to_string(options.screenWidth) + "x" +
                                             std::to_string(options.screenHeight) + " screen");
            return CommandLine::Outcome::Refused;
        }
    }
    // A press after the end would silently never be made, and the scenario read as passed.
    auto late = [&](const std::string& option, const std::string& argument, double time) {
        // The tolerance keeps a press due exactly at the end: with the default end of 30, a press
        // at 30 passes. As well as answering, the lambda fills in the error, so callers just
        // return Refused.
        if (time <= options.until + Engine::TimeTolerance) return false;
        char end[32];
        // A very large end time can need more than 32 characters in this format; snprintf then
        // cuts the text instead of writing past the buffer.
        std::snprintf(end, sizeof end, "%.3f", options.until);
        error = CommandLine::Refusal(option, argument,
                                     std::string("the run ends at ") + end + " s (--until), before it is due");
        return true;
    };
    // This runs before the sort, so of several late presses the one written first is named, and
    // late presses are named before late keys.
    for (const ScheduledPress& press : options.presses)
        if (late(press.OptionName(), press.argument, press.time)) return CommandLine::Outcome::Refused;
    for (const ScheduledKey& key : options.keys)
        if (late("--key", key.argument, key.time)) return CommandLine::Outcome::Refused;
    // The runner walks the list with a single index, so an unsorted list would hold an early press
    // back behind a later one. Times 5, 2, 2 become 2, 2, 5, with the two equal ones still in the
    // order they were typed.
    std::stable_sort(options.presses.begin(), options.presses.end(),
                     [](const ScheduledPress& a, const ScheduledPress& b) { return a.time < b.time; });
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.time < b.time; });
    out = std::move(options);
    return outcome;
}

// Nothing is parsed here. The options object only gives the callbacks something to refer to while
// the declarations are turned into text.
std::string SimOptions::Usage() {
    SimOptions unused;
    CommandLine line("sortwell-sim", Synopsis, Summary);
    Declare(line, unused);
    return line.Usage();
}

} // namespace Sortwell::Sim
