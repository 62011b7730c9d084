#pragma once
#include <string>
#include <string_view>

namespace Sortwell::Apps {

// Reads the values the executables' options take. Each is strict: the whole text must be the
// value, with nothing before or after it.
class OptionValue {
public:
    // A plain decimal number: "inf", "nan" and hexadecimal forms are refused.
    static bool Number(std::string_view text, double& out);
    // A moment or span of game time: a plain number, 0 or more.
    static bool Seconds(std::string_view text, double& out);
    static bool Integer(std::string_view text, long long minValue, long long maxValue, long long& out);
    // "WIDTHxHEIGHT", each from minValue to maxValue.
    static bool Size(std::string_view text, int minValue, int maxValue, int& width, int& height);

    // The sides a screen may have, the same for the window and the headless runner: every phone
    // and desktop fits, and every pixel stays a safe window coordinate.
    static constexpr int SmallestScreenSide = 64;
    static constexpr int LargestScreenSide = 16384;
    // "WIDTHxHEIGHT" within those sides. Returns an empty text, or what is wrong, with the unit
    // the option counts in ("pixels", "window units").
    static std::string ScreenSize(std::string_view text, const char* unit, int& width, int& height);
};

} // namespace Sortwell::Apps
