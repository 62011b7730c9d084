#include "GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "apps/shared/KeyNames.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"

namespace Sortwell::App {

namespace {

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseInt(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

bool ParseWindow(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width >= 64 &&
           height >= 64 && width <= 16384 && height <= 16384;
}

bool ParsePress(const std::string& text, GameOptions::Press& press, std::string& error) {
    press.argument = text;
    const auto colon = text.find(':');
    if (colon == std::string::npos || !ParseDouble(text.substr(0, colon), press.time) || press.time < 0) {
        error = "--press " + text + ": expected SECONDS:X,Y or SECONDS:belt=I";
        return false;
    }
    const std::string target = text.substr(colon + 1);
    if (target.rfind("belt=", 0) == 0) {
        press.kind = GameOptions::Press::Kind::Belt;
        if (!ParseInt(target.substr(5), press.belt) || press.belt < 0) {
            error = "--press " + text + ": the belt must be an index from 0";
            return false;
        }
        return true;
    }
    const auto comma = target.find(',');
    double x = 0;
    double y = 0;
    if (comma == std::string::npos || !ParseDouble(target.substr(0, comma), x) ||
        !ParseDouble(target.substr(comma + 1), y)) {
        error = "--press " + text + ": expected SECONDS:X,Y or SECONDS:belt=I";
        return false;
    }
    press.pixel = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ParseClick(const std::string& text, GameOptions::Press& press, std::string& error) {
    press.argument = text;
    press.kind = GameOptions::Press::Kind::UiElement;
    const auto colon = text.find(':');
    if (colon == std::string::npos || !ParseDouble(text.substr(0, colon), press.time) || press.time < 0) {
        error = "--click " + text + ": expected SECONDS:NAME";
        return false;
    }
    press.objectName = text.substr(colon + 1);
    if (press.objectName.empty()) {
        error = "--click " + text + ": the element name is empty";
        return false;
    }
    return true;
}

bool ParseKey(const std::string& text, GameOptions::KeyPress& key, std::string& error) {
    key.argument = text;
    const auto colon = text.find(':');
    if (colon == std::string::npos || !ParseDouble(text.substr(0, colon), key.time) || key.time < 0) {
        error = "--key " + text + ": expected SECONDS:KEY";
        return false;
    }
    const std::string name = text.substr(colon + 1);
    key.key = Apps::KeyNames::Parse(name);
    if (key.key == Engine::Key::None) {
        error = "--key " + text + ": \"" + name + "\" is not a key (" + Apps::KeyNames::Choices + ")";
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> GameOptions::SceneNames() { return {GameScene::Name, DemoScene::Name}; }

bool GameOptions::Parse(const std::vector<std::string>& args, GameOptions& out, std::string& error) {
    out = GameOptions{};
    out.scene = GameScene::Name;
    bool hasShotWithoutTime = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            out.isHelp = true;
        } else if (arg == "--levels") {
            if (!value(v)) return false;
            out.levelsPath = v;
        } else if (arg == "--prefs") {
            if (!value(v)) return false;
            out.prefsPath = v;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            if (!ParseWindow(v, out.width, out.height)) {
                error = "--window " + v + ": expected WIDTHxHEIGHT, each 64 to 16384";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshots.push_back({v, 0.0});
            hasShotWithoutTime = true;
        } else if (arg == "--after") {
            if (!value(v)) return false;
            if (out.screenshots.empty() || !hasShotWithoutTime) {
                error = "--after " + v + ": give it right after the --screenshot it times";
                return false;
            }
            double seconds = 0;
            if (!ParseDouble(v, seconds) || seconds < 0) {
                error = "--after " + v + ": expected seconds of game time, 0 or more";
                return false;
            }
            out.screenshots.back().after = seconds;
            hasShotWithoutTime = false;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            int frames = 0;
            if (!ParseInt(v, frames) || frames < 1) {
                error = "--frames " + v + ": expected a whole number of frames, 1 or more";
                return false;
            }
            out.frames = frames;
        } else if (arg == "--stats") {
            out.isStats = true;
        } else if (arg == "--empty") {
            out.isEmpty = true;
        } else if (arg == "--press") {
            if (!value(v)) return false;
            Press press;
            if (!ParsePress(v, press, error)) return false;
            out.presses.push_back(std::move(press));
        } else if (arg == "--click") {
            if (!value(v)) return false;
            Press press;
            if (!ParseClick(v, press, error)) return false;
            out.presses.push_back(std::move(press));
        } else if (arg == "--key") {
            if (!value(v)) return false;
            KeyPress key;
            if (!ParseKey(v, key, error)) return false;
            out.keys.push_back(std::move(key));
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            const std::vector<std::string> known = SceneNames();
            if (std::find(known.begin(), known.end(), v) == known.end()) {
                std::string listed;
                for (const std::string& name : known) listed += (listed.empty() ? "" : ", ") + name;
                error = "--scene " + v + ": there is no scene named \"" + v + "\"; the scenes are " + listed;
                return false;
            }
            out.scene = v;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.isStats && !out.frames) {
        error = "--stats needs --frames N";
        return false;
    }
    if (out.isEmpty && !out.isStats) {
        error = "--empty only goes with --frames N --stats";
        return false;
    }
    std::stable_sort(out.screenshots.begin(), out.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.after < b.after; });
    std::stable_sort(out.presses.begin(), out.presses.end(),
                     [](const Press& a, const Press& b) { return a.time < b.time; });
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const KeyPress& a, const KeyPress& b) { return a.time < b.time; });
    return true;
}

std::string GameOptions::Usage() {
    return "usage: sortwell [options]\n"
           "  --levels FILE        play the levels of FILE (default: the shipped levels)\n"
           "  --prefs FILE         keep the saved values in FILE (default: the user's data folder)\n"
           "  --window WxH         window size in window units (default 540x960)\n"
           "  --screenshot FILE    write a PNG of the frame ...\n"
           "  --after SECONDS      ... at this game time, then exit (repeat the pair for several)\n"
           "  --frames N           run N frames, each advancing the game by 1/60 s, then exit\n"
           "  --stats              with --frames: print one JSON line of frame times (ms), start-up\n"
           "                       time and memory; vsync is off so the cost of a frame shows\n"
           "  --empty              with --stats: only clear and present, the floor to compare with\n"
           "  --press S:X,Y        test aid: a mouse click at game time S on pixel X,Y (from the\n"
           "                       bottom-left of the drawable, y up)\n"
           "  --press S:belt=I     test aid: a mouse click at game time S on belt I's arrow\n"
           "  --click S:NAME       test aid: a mouse click at game time S on the centre of the UI element\n"
           "                       named NAME (or PARENT/NAME where several share the name)\n"
           "  --key S:KEY          test aid: a key press at game time S: A-Z, 0-9, Space, Return, Escape,\n"
           "                       Backspace, Tab, Left, Right, Up, Down (C shows the capture pointer)\n"
           "  --scene NAME         the scene the loading screen opens: Game (default) or Demo, the screens\n"
           "                       without a board, with ShowWinButton and ShowGameOverButton\n"
           "  --help               this text\n"
           "Exit status: 0 done, 1 no display or a screenshot could not be written, 2 bad options.\n";
}

} // namespace Sortwell::App
