/*
 * Strict readers for option values: the text is refused unless it is wholly a value within range.
 * Outputs are written only on success, so a caller's default survives a refusal. Seconds builds on
 * Number, and ScreenSize on Size, which builds on Integer.
 */
#include "apps/shared/OptionValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/FloatText.h"

namespace Sortwell::Apps {

bool OptionValue::Number(std::string_view text, double& out) {
    if (text.empty()) return false;
    // Keeps out spaces, hexadecimal and words such as "inf" and "nan" before the real parsing.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double value = 0.0;
    if (!Engine::FloatText::Parse(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool OptionValue::Seconds(std::string_view text, double& out) {
    double value = 0.0;
    // "-0" passes, as negative zero is not below zero.
    if (!Number(text, value) || value < 0.0) return false;
    out = value;
    return true;
}

bool OptionValue::Integer(std::string_view text, long long minValue, long long maxValue, long long& out) {
    if (text.empty()) return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end refuses trailing text such as "12px"; ec catches overflow. from_chars takes no
    // leading space or plus sign.
    if (ec != std::errc() || end != text.data() + text.size() || value < minValue || value > maxValue) return false;
    out = value;
    return true;
}

bool OptionValue::Size(std::string_view text, int minValue, int maxValue, int& width, int& height) {
    const size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    // "800x600x2" splits at the first x, and "600x2" then fails as an integer; an empty side fails
    // too.
    if (x == std::string_view::npos || !Integer(text.substr(0, x), minValue, maxValue, w) ||
        !Integer(text.substr(x + 1), minValue, maxValue, h))
        return false;
    // The bounds are ints, so the casts lose nothing.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Returns an empty text when the size is good, otherwise the reason, as a ValueHandler does.
std::string OptionValue::ScreenSize(std::string_view text, const char* unit, int& width, int& height) {
    if (Size(text, SmallestScreenSide, LargestScreenSide, width, height)) return {};
    return std::string("expected WIDTHxHEIGHT in ") + unit + ", each " + std::to_string(SmallestScreenSide) + " to " +
           std::to_string(LargestScreenSide);
}

} // namespace Sortwell::Apps
