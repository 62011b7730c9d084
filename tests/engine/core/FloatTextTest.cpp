/*
 * Pins down the text form of floats in both directions: the shortest scientific digits that read
 * back as the same float, and a strict parser that accepts a text only as a whole. Both tests run
 * through tables of values and expected answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/FloatText.h"

namespace {

using Engine::FloatText;

// The same answers whichever way the standard library gets there: the browser build runs these
// on its own fallback.
TEST(FloatTextTest, ShortestScientificDigitsReadBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Besides everyday values the table holds zero, the largest float, the smallest normal one
    // (1.1754944e-38) and the smallest denormal one (1e-45), for which a single digit is enough.
    const Case cases[] = {
        {1.5f, "1.5e+00"},          {0.1f, "1e-01"},           {0.3f, "3e-01"},
        {-2.5f, "-2.5e+00"},        {123456.0f, "1.23456e+05"}, {16777216.0f, "1.6777216e+07"},
        {0.0f, "0e+00"},            {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},          {1.17549435e-38f, "1.1754944e-38"},
        {1234.5677f, "1.2345677e+03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatText::ShortestScientific(c.value), c.text) << c.text;
        EXPECT_EQ(std::strtof(FloatText::ShortestScientific(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

TEST(FloatTextTest, ParseTakesTheWholeTextAsFromCharsWould) {
    struct Case {
        const char* text;
        bool IsNumber;
        double value;
    };
    // Like std::from_chars, the parser takes no leading plus, space or hex prefix. It also refuses
    // leftovers: in "1x" the 1 alone would be a number, but the x makes the whole text fail.
    const Case cases[] = {
        {"1.5", true, 1.5},   {"-0.25", true, -0.25}, {"1e3", true, 1000.0}, {"2.5E-1", true, 0.25},
        {"007", true, 7.0},   {"+1", false, 0},       {" 1", false, 0},      {"1 ", false, 0},
        {"1x", false, 0},     {"0x10", false, 0},     {"-0x1p3", false, 0},  {"", false, 0},
        {".", false, 0},      {"-", false, 0},        {"e5", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no case parses to, so the check below can tell that a refused text leaves
        // out untouched.
        double out = -99.0;
        EXPECT_EQ(FloatText::Parse(c.text, out), c.IsNumber) << '"' << c.text << '"';
        EXPECT_EQ(out, c.IsNumber ? c.value : -99.0) << '"' << c.text << '"';
    }
}

} // namespace
