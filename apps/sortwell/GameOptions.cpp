/*
 * Turns the command line into one GameOptions value, or into a one-line reason for refusing it.
 * Declare ties each option to a handler that checks a single value and stores it; Parse runs those
 * handlers, then checks what only shows once all arguments are read, and sorts the timed lists.
 * Usage goes through the same Declare, so the help text and the accepted options come from one
 * table. Handlers answer with an empty string to accept a value and with the reason to refuse it.
 */
#include "GameOptions.h"

#include <algorithm>
#include <cstdio>

#include "apps/shared/OptionValue.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "engine/time/Time.h"

namespace Sortwell::App {

namespace {

using Apps::CommandLine;
using Apps::OptionValue;

// Game seconds per frame under --frames. The help text of --frames promises the same 1/60 s, and
// the deadlines in CheckTogether are computed from it, so these have to change together.
constexpr double FixedStep = 1.0 / 60.0;

constexpr const char* Synopsis =
    "[--levels FILE] [--prefs FILE] [--window WxH]\n"
    "                [--screenshot FILE --after SECONDS]... [--frames N [--stats [--empty]]]\n"
    "                [--tap SECONDS:X,Y]... [--tap SECONDS:belt=I]... [--click SECONDS:NAME]...\n"
    "                [--key SECONDS:KEY]... [--scene NAME] [--help]";

// Formats a time for messages, rounded to milliseconds: 119 / 60 reads "1.983". A number too long
// for the buffer is cut short, not written past its end.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// A file option's value: a name that is not empty.
CommandLine::ValueHandler FileName(std::optional<std::string>& into) {
    // The handler keeps a reference to the field, so the options object must outlive the
    // CommandLine that holds the handler.
    return [&into](const std::string& v) {
        if (v.empty()) return std::string("the file name is empty");
        into = v;
        return std::string();
    };
}

} // namespace

std::vector<std::string> GameOptions::SceneNames() { return {GameScene::Name, DemoScene::Name}; }

// Multiplies instead of adding up steps, so rounding does not build up over a long run. Called
// with N - 1 it also gives the start of the last of N frames.
double GameOptions::EndOfFrames(int frames) { return frames * FixedStep; }

// The handlers capture into and hasOpenShot by reference: both must stay alive and in place until
// the line has been parsed.
void GameOptions::Declare(CommandLine& line, GameOptions& into, bool& hasOpenShot) {
    line.Value("--levels", "FILE", "play the levels of FILE (default: the shipped levels)", FileName(into.levelsPath));
    line.Value("--prefs", "FILE", "keep the saved values in FILE (default: the user's data folder)", FileName(into.prefsPath));
    line.Value("--window", "WxH",
               "window size in window units (default 540x960), " + std::to_string(OptionValue::SmallestScreenSide) +
                   " to " + std::to_string(OptionValue::LargestScreenSide) + " each",
               [&into](const std::string& v) { return OptionValue::ScreenSize(v, "window units", into.width, into.height); });
    line.Value("--screenshot", "FILE", "write a PNG of the frame ...", [&into, &hasOpenShot](const std::string& v) {
        if (v.empty()) return std::string("the file name is empty");
        // Without its time a picture would be taken of the first frame, the loading screen:
        // never what was meant.
        if (hasOpenShot)
            return "the --screenshot " + CommandLine::Shown(into.screenshots.back().path) +
                   " before it has no --after SECONDS; each comes as a pair";
        // The 0.0 only holds the place until the next --after overwrites it through
        // screenshots.back().
        into.screenshots.push_back({v, 0.0});
        hasOpenShot = true;
        return std::string();
    });
    line.Value("--after", "SECONDS", "... at this game time, then exit (repeat the pair for several)",
               [&into, &hasOpenShot](const std::string& v) {
                   // The flag is cleared by the first --after, so a second one in a row is refused
                   // instead of changing a picture that already has its time.
                   if (into.screenshots.empty() || !hasOpenShot)
                       return std::string("give it right after the --screenshot it times");
                   if (!OptionValue::Seconds(v, into.screenshots.back().after))
                       return std::string("expected seconds of game time, 0 or more");
                   hasOpenShot = false;
                   return std::string();
               });
    line.Value("--frames", "N", "run N frames, each advancing the game by 1/60 s, then exit", [&into](const std::string& v) {
        long long frames = 0;
        // The upper bound, 1073741824, fits a 32-bit int, so the narrowing cast below loses
        // nothing. The lower bound of 1 keeps the N - 1 in CheckTogether from going negative.
        if (!OptionValue::Integer(v, 1, 1 << 30, frames))
            return std::string("expected a whole number of frames, 1 or more");
        into.frames = static_cast<int>(frames);
        return std::string();
    });
    // The flags are only recorded here. Whether they fit with --frames is decided in
    // CheckTogether, so their order on the command line does not matter.
    line.Flag("--stats", "with --frames: print one JSON line of frame times (ms), start-up\n"
                         "time and memory; vsync is off so the cost of a frame shows",
              [&into] { into.IsStats = true; });
    line.Flag("--empty", "with --stats: only clear and present, the floor to compare with", [&into] { into.IsEmpty = true; });
    line.Value("--tap", "S:X,Y", "test aid: a mouse click at game time S on pixel X,Y (from the\n"
                                 "bottom-left of the drawable, y up); refused off the drawable",
               [&into](const std::string& v) {
                   // Parsed into a local first, so a refused value leaves no half-filled press in
                   // the list. --tap and --click append to the same list, which Parse sorts by
                   // time afterwards.
                   Press press;
                   std::string reason = Press::ParseTap(v, press);
                   if (reason.empty()) into.presses.push_back(std::move(press));
                   return reason;
               });
    line.Form("--tap", "S:belt=I", "test aid: a mouse click at game time S on belt I's arrow; refused\n"
                                   "when the arrow is off the drawable or a UI element covers it");
    line.Alias("--press", "--tap");
    line.Value("--click", "S:NAME", "test aid: a mouse click at game time S on the centre of the UI element\n"
                                    "named NAME (or PARENT/NAME where several share the name); refused when\n"
                                    "the centre is off the drawable or another element covers it",
               [&into](const std::string& v) {
                   Press press;
                   std::string reason = Press::ParseClick(v, press);
                   if (reason.empty()) into.presses.push_back(std::move(press));
                   return reason;
               });
    line.Value("--key", "S:KEY", "test aid: a key press at game time S: A-Z, 0-9, Space, Return, Escape,\n"
                                 "Backspace, Tab, Left, Right, Up, Down (C shows the capture pointer); in a\n"
                                 "focused text field it types, as a keyboard does",
               [&into](const std::string& v) {
                   KeyPress key;
                   std::string reason = KeyPress::Parse(v, key);
                   if (reason.empty()) into.keys.push_back(std::move(key));
                   return reason;
               });
    line.Value("--scene", "NAME", "the scene the loading screen opens: Game (default) or Demo, the screens\n"
                                  "without a board, with ShowWinButton and ShowGameOverButton",
               [&into](const std::string& v) {
                   const std::vector<std::string> known = SceneNames();
                   if (std::find(known.begin(), known.end(), v) != known.end()) {
                       into.scene = v;
                       return std::string();
                   }
                   std::string listed;
                   for (const std::string& name : known) listed += (listed.empty() ? "" : ", ") + name;
                   return "there is no scene named \"" + CommandLine::Shown(v) + "\"; the scenes are " + listed;
               });
    line.Note("Exit status: 0 done, 1 no display, a screenshot not written or a press the game stopped\n"
              "before, 2 bad options or a test-aid press that no finger could make.");
}

// Returns the first conflict found, or an empty string. It runs before the lists are sorted, so
// among several late presses the one given first on the command line is named.
std::string GameOptions::CheckTogether(const GameOptions& options) {
    if (options.IsStats && !options.frames) return "--stats needs --frames N";
    // Presses are pushed as a frame starts, so the last frame's start is the latest they are made.
    if (options.frames) {
        // With --frames 120 the last frame starts at 119 / 60 = 1.983 s, so a tap at 2.0 is
        // refused.
        const double lastStart = EndOfFrames(*options.frames - 1);
        auto late = [&](const std::string& what) {
            return what + ": the run's last frame starts at " + Seconds(lastStart) + " s (--frames " +
                   std::to_string(*options.frames) + "), before it is due";
        };
        for (const Press& press : options.presses)
            if (press.time > lastStart + Engine::TimeTolerance)
                return late(press.OptionName() + " " + CommandLine::Shown(press.argument));
        for (const KeyPress& key : options.keys)
            if (key.time > lastStart + Engine::TimeTolerance)
                return late("--key " + CommandLine::Shown(key.argument));
    }
    // --stats without --frames was already turned away above, so passing this check means --empty
    // has both.
    if (options.IsEmpty && !options.IsStats) return "--empty only goes with --frames N --stats";
    if (options.frames) {
        // A picture asked for after the last frame would never be taken.
        const double end = EndOfFrames(*options.frames);
        for (const Screenshot& shot : options.screenshots)
            if (shot.after > end + Engine::TimeTolerance)
                return "--screenshot " + CommandLine::Shown(shot.path) + " --after " + Seconds(shot.after) +
                       ": the run ends at " + Seconds(end) + " s (--frames " + std::to_string(*options.frames) +
                       "), before any frame that late is drawn";
    }
    return {};
}

// Fills a local object and moves it into out only at the end, so out keeps its old contents on
// Help or Refused.
CommandLine::Outcome GameOptions::Parse(const std::vector<std::string>& args, GameOptions& out, std::string& error) {
    GameOptions options;
    options.scene = GameScene::Name;
    bool hasOpenShot = false;
    CommandLine line("sortwell", Synopsis, "");
    Declare(line, options, hasOpenShot);
    const CommandLine::Outcome outcome = line.Parse(args, error);
    if (outcome != CommandLine::Outcome::Run) return outcome;
    // Catches a --screenshot left without its time at the end of the arguments. This has to come
    // before CheckTogether, where the placeholder time of 0 would pass as a valid moment.
    if (hasOpenShot) {
        error = "--screenshot " + CommandLine::Shown(options.screenshots.back().path) +
                " needs --after SECONDS right after it: the game time to take the picture at";
        return CommandLine::Outcome::Refused;
    }
    if (std::string reason = CheckTogether(options); !reason.empty()) {
        error = reason;
        return CommandLine::Outcome::Refused;
    }
    // The sorts are stable, so entries due at the same time keep their command-line order. A --tap
    // at 2 s followed by a --click at 1 s comes out click first.
    std::stable_sort(options.screenshots.begin(), options.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.after < b.after; });
    std::stable_sort(options.presses.begin(), options.presses.end(),
                     [](const Press& a, const Press& b) { return a.time < b.time; });
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const KeyPress& a, const KeyPress& b) { return a.time < b.time; });
    out = std::move(options);
    return outcome;
}

std::string GameOptions::Usage() {
    GameOptions unused;
    bool hasOpenShot = false;
    CommandLine line("sortwell", Synopsis, "");
    Declare(line, unused, hasOpenShot);
    return line.Usage();
}

} // namespace Sortwell::App
