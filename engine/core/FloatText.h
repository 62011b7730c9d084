#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Floating-point numbers to and from text exactly as the standard character conversions do
// them, also with a standard library that lacks the floating-point overloads (the browser
// toolchain's).
class FloatText {
public:
    // The shortest digits that read back as the same float, in scientific form ("1.5e+00").
    static std::string ShortestScientific(float value);
    // The whole of text as a decimal number, as from_chars reads one: no leading blanks or plus
    // sign, nothing left over. False, leaving out unchanged, otherwise.
    static bool Parse(std::string_view text, double& out);
};

} // namespace Engine
