/*
 * Turns the values of the tap and click options into presses. Both parsers cut off the time with
 * the same helper and then read the rest in their own way. Each fills a local press that reaches
 * the caller only on success, so a refused value leaves the caller's object as it was. Whether the
 * belt or the object exists is not checked here.
 */
#include "apps/shared/ScheduledPress.h"

#include <string_view>

#include "apps/shared/CommandLine.h"
#include "apps/shared/OptionValue.h"

namespace Sortwell::Apps {

namespace {

// Splits "SECONDS:REST"; false with the reason when the time is missing or not a time.
bool SplitTime(const std::string& value, const char* shape, double& time, std::string_view& rest, std::string& reason) {
    const size_t colon = value.find(':');
    if (colon == std::string::npos) {
        reason = std::string("expected SECONDS:") + shape;
        return false;
    }
    const std::string_view seconds(value.data(), colon);
    if (!OptionValue::Seconds(seconds, time)) {
        reason = "\"" + CommandLine::Shown(seconds) + "\" is not a time in seconds (a number >= 0)";
        return false;
    }
    // A view into value, so it lasts only as long as that string; ParseClick copies it into
    // objectName.
    rest = std::string_view(value).substr(colon + 1);
    return true;
}

} // namespace

std::string ScheduledPress::ParseTap(const std::string& value, ScheduledPress& out) {
    ScheduledPress press;
    press.argument = value;
    std::string_view target;
    std::string reason;
    if (!SplitTime(value, "belt=I or SECONDS:X,Y", press.time, target, reason)) return reason;
    constexpr std::string_view beltPrefix = "belt=";
    if (target.substr(0, beltPrefix.size()) == beltPrefix) {
        const std::string_view index = target.substr(beltPrefix.size());
        long long belt = 0;
        // The upper bound, 1048576, keeps the index within int for the cast below.
        if (!OptionValue::Integer(index, 0, 1 << 20, belt))
            return "\"" + CommandLine::Shown(index) + "\" is not a belt index (an integer >= 0)";
        press.kind = Kind::BeltArrow;
        press.belt = static_cast<int>(belt);
        out = std::move(press);
        return {};
    }
    const size_t comma = target.find(',');
    double x = 0.0;
    double y = 0.0;
    // Without the npos test "1:340" would pass as the pixel 340,340: npos + 1 wraps to 0, so both
    // halves would be the whole text.
    if (comma == std::string_view::npos || !OptionValue::Number(target.substr(0, comma), x) ||
        !OptionValue::Number(target.substr(comma + 1), y))
        return "expected belt=I or a pixel X,Y after the time";
    if (x < 0.0 || y < 0.0 || x > LargestCoordinate || y > LargestCoordinate)
        return "the pixel lies outside any screen (X and Y count from 0 at the bottom-left)";
    press.kind = Kind::Pixel;
    press.pixel = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    out = std::move(press);
    return {};
}

std::string ScheduledPress::ParseClick(const std::string& value, ScheduledPress& out) {
    ScheduledPress press;
    press.argument = value;
    std::string_view target;
    std::string reason;
    if (!SplitTime(value, "OBJECT_NAME", press.time, target, reason)) return reason;
    if (target.empty()) return "the object name is empty";
    press.kind = Kind::UiElement;
    press.objectName = std::string(target);
    out = std::move(press);
    return {};
}

} // namespace Sortwell::Apps
