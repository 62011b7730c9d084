#include "SimOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <cstdint>
#include <system_error>

#include "apps/shared/KeyNames.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"

namespace Sortwell::Sim {

namespace {

bool ParseInt(std::string_view text, long long minValue, long long maxValue, long long& out) {
    if (text.empty()) return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < minValue || value > maxValue) return false;
    out = value;
    return true;
}

// Plain decimal numbers only: "inf", "nan" and hexadecimal forms are refused.
bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseSeconds(std::string_view text, double& out) { return ParseNumber(text, out) && out >= 0.0; }

bool ParsePress(const std::string& option, const std::string& value, SimOptions::ScheduledPress& press,
                std::string& error) {
    press.argument = value;
    size_t colon = value.find(':');
    if (colon == std::string::npos) {
        const char* shape = option == "--click" ? "OBJECT_NAME" : "belt=I or SECONDS:X,Y";
        error = option + " " + value + ": expected SECONDS:" + shape;
        return false;
    }
    std::string_view seconds(value.data(), colon);
    std::string_view target(value.data() + colon + 1, value.size() - colon - 1);
    if (!ParseSeconds(seconds, press.time)) {
        error = option + " " + value + ": \"" + std::string(seconds) + "\" is not a time in seconds (a number >= 0)";
        return false;
    }
    if (option == "--click") {
        if (target.empty()) {
            error = option + " " + value + ": the object name is empty";
            return false;
        }
        press.kind = SimOptions::ScheduledPress::Kind::UiElement;
        press.objectName = std::string(target);
        return true;
    }
    constexpr std::string_view beltPrefix = "belt=";
    if (target.substr(0, beltPrefix.size()) == beltPrefix) {
        long long belt = 0;
        if (!ParseInt(target.substr(beltPrefix.size()), 0, 1 << 20, belt)) {
            error = option + " " + value + ": \"" + std::string(target.substr(beltPrefix.size())) +
                    "\" is not a belt index (an integer >= 0)";
            return false;
        }
        press.kind = SimOptions::ScheduledPress::Kind::BeltArrow;
        press.belt = static_cast<int>(belt);
        return true;
    }
    size_t comma = target.find(',');
    double x = 0.0;
    double y = 0.0;
    if (comma == std::string_view::npos || !ParseNumber(target.substr(0, comma), x) ||
        !ParseNumber(target.substr(comma + 1), y)) {
        error = option + " " + value + ": expected belt=I or a pixel X,Y after the time";
        return false;
    }
    if (x < 0.0 || x > SimOptions::ScreenWidth || y < 0.0 || y > SimOptions::ScreenHeight) {
        error = option + " " + value + ": the pixel lies outside the " + std::to_string(SimOptions::ScreenWidth) + "x" +
                std::to_string(SimOptions::ScreenHeight) + " screen";
        return false;
    }
    press.kind = SimOptions::ScheduledPress::Kind::Pixel;
    press.pixel = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool ParseKey(const std::string& value, SimOptions::ScheduledKey& key, std::string& error) {
    key.argument = value;
    const size_t colon = value.find(':');
    if (colon == std::string::npos) {
        error = "--key " + value + ": expected SECONDS:KEY";
        return false;
    }
    const std::string_view seconds(value.data(), colon);
    const std::string name = value.substr(colon + 1);
    if (!ParseSeconds(seconds, key.time)) {
        error = "--key " + value + ": \"" + std::string(seconds) + "\" is not a time in seconds (a number >= 0)";
        return false;
    }
    key.key = Apps::KeyNames::Parse(name);
    if (key.key == Engine::Key::None) {
        error = "--key " + value + ": \"" + name + "\" is not a key (" + Apps::KeyNames::Choices + ")";
        return false;
    }
    return true;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

std::vector<std::string> SimOptions::SceneNames() { return {GameScene::Name, DemoScene::Name}; }

bool SimOptions::Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions options;
    options.scene = GameScene::Name;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
        if (size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        auto takesValue = [&](std::string& value) {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = option + ": a value is missing";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto isFlag = [&] {
            if (inlineValue) {
                error = option + " takes no value";
                return false;
            }
            return true;
        };

        std::string value;
        if (option == "--help" || option == "-h") {
            if (!isFlag()) return false;
            options.isHelp = true;
        } else if (option == "--autoplay") {
            if (!isFlag()) return false;
            options.isAutoplay = true;
        } else if (option == "--levels") {
            if (!takesValue(value)) return false;
            if (value.empty()) {
                error = "--levels: the file name is empty";
                return false;
            }
            options.levelsPath = value;
        } else if (option == "--prefs") {
            if (!takesValue(value)) return false;
            if (value.empty()) {
                error = "--prefs: the file name is empty";
                return false;
            }
            options.prefsPath = value;
        } else if (option == "--set") {
            if (!takesValue(value)) return false;
            size_t eq = value.find('=');
            long long number = 0;
            if (eq == std::string::npos || eq == 0) {
                error = "--set " + value + ": expected KEY=INT";
                return false;
            }
            if (!ParseInt(std::string_view(value).substr(eq + 1), INT32_MIN, INT32_MAX, number)) {
                error = "--set " + value + ": \"" + value.substr(eq + 1) + "\" is not a 32-bit integer";
                return false;
            }
            options.presets.emplace_back(value.substr(0, eq), static_cast<int>(number));
        } else if (option == "--seed") {
            if (!takesValue(value)) return false;
            long long number = 0;
            if (!ParseInt(value, 0, UINT32_MAX, number)) {
                error = "--seed " + value + ": expected an integer from 0 to " + std::to_string(UINT32_MAX);
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
        } else if (option == "--until") {
            if (!takesValue(value)) return false;
            if (!ParseSeconds(value, options.until)) {
                error = "--until " + value + ": expected a time in seconds (a number >= 0)";
                return false;
            }
        } else if (option == "--tap" || option == "--click") {
            if (!takesValue(value)) return false;
            ScheduledPress press;
            if (!ParsePress(option, value, press, error)) return false;
            options.presses.push_back(std::move(press));
        } else if (option == "--key") {
            if (!takesValue(value)) return false;
            ScheduledKey key;
            if (!ParseKey(value, key, error)) return false;
            options.keys.push_back(std::move(key));
        } else if (option == "--scene") {
            if (!takesValue(value)) return false;
            const std::vector<std::string> known = SceneNames();
            if (std::find(known.begin(), known.end(), value) == known.end()) {
                error = "--scene " + value + ": there is no scene named \"" + value + "\"; the scenes are " + Listed(known);
                return false;
            }
            options.scene = value;
        } else {
            error = "unknown option " + args[i];
            return false;
        }
    }
    std::stable_sort(options.presses.begin(), options.presses.end(),
                     [](const ScheduledPress& a, const ScheduledPress& b) { return a.time < b.time; });
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.time < b.time; });
    out = std::move(options);
    return true;
}

std::string SimOptions::Usage() {
    return "usage: sortwell-sim [--levels FILE] [--prefs FILE] [--set KEY=INT]... [--seed N]\n"
           "                    [--tap SECONDS:belt=I]... [--tap SECONDS:X,Y]... [--click SECONDS:OBJECT_NAME]...\n"
           "                    [--key SECONDS:KEY]... [--scene NAME] [--until SECONDS] [--autoplay]\n"
           "Plays the game scene (or the one --scene names) headless at 60 frames per second and writes\n"
           "what happens to standard output, one JSON object per line.\n"
           "  --levels FILE        level database to play (default: the shipped levels)\n"
           "  --prefs FILE         saved-values store, an SQLite file (default: a fresh store in memory)\n"
           "  --set KEY=INT        save a value before the game starts, e.g. --set LEVEL=7\n"
           "  --seed N             seed of the random stream (default 0)\n"
           "  --tap S:belt=I       at game time S press where belt I's arrow is drawn\n"
           "  --tap S:X,Y          at game time S press pixel X,Y of the 1080x1920 screen (origin bottom-left)\n"
           "  --click S:NAME       at game time S press the centre of the UI element named NAME (or\n"
           "                       PARENT/NAME where several share the name)\n"
           "  --key S:KEY          at game time S press keyboard key KEY: A-Z, 0-9, Space, Return, Escape,\n"
           "                       Backspace, Tab, Left, Right, Up, Down (C shows the capture pointer)\n"
           "  --scene NAME         open scene NAME instead of the game scene: Game (default) or Demo, the\n"
           "                       screens without a board, with ShowWinButton and ShowGameOverButton\n"
           "  --until S            stop at game time S (default 30)\n"
           "  --autoplay           let the autoplayer play every level that is loaded\n";
}

} // namespace Sortwell::Sim
