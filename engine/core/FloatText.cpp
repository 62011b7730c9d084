/*
 * Writes a float as short scientific text that reads back as the same value, and parses a whole
 * text as a double. Floating-point to_chars and from_chars do the work where the library has them;
 * otherwise snprintf and strtod do.
 */
#include "engine/core/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Engine {

#if defined(__cpp_lib_to_chars)

std::string FloatText::ShortestScientific(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool FloatText::Parse(std::string_view text, double& out) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over is a failure: "1.5x" stops at the x, returns false and leaves out untouched.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

#else

std::string FloatText::ShortestScientific(float value) {
    // The fewest digits that come back as the same float; nine always do.
    char buffer[64];
    // The count is of places after the point: 0.15f fails at 0 and stops at 1 with 1.5e-01. NaN
    // equals nothing, so it runs to the bound.
    for (int digits = 0; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*e", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

bool FloatText::Parse(std::string_view text, double& out) {
    if (text.empty()) return false;
    // strtod takes more than from_chars does: blanks and a plus in front, hexadecimal.
    const char first = text.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\f' || first == '\v' || first == '+')
        return false;
    // Looks past a minus so that -0x10 is refused like 0x10.
    const std::string_view digits = first == '-' ? text.substr(1) : text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

#endif

} // namespace Engine
