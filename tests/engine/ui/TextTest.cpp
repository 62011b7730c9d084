/*
 * Checks how a label's source string becomes coloured runs and plain text, and how a colour name
 * is parsed on its own. A table pairs source strings with the runs they should give, and one loop
 * sends each through Runs and PlainText on a fresh label. Two smaller tests cover what the label's
 * own colour does to tagged text and which names the parser accepts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"

using namespace Engine;

namespace {

const glm::vec4 White{1, 1, 1, 1};
const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Blue{0, 0, 1, 1};
const glm::vec4 Lime{0, 1, 0, 1};

} // namespace

TEST(Text, RichTextRunsIncludingMalformedTags) {
    struct Case {
        std::string source;
        std::vector<TextRun> expected;
    };
    // A closing tag pairs with the nearest open one: with red opened, then blue, and a single
    // close, blue is matched and the red tag shows as text. Neighbouring runs of one colour merge,
    // as in "ab". The label's colour stays at its default, so untagged text is expected in White.
    const std::vector<Case> cases = {
        {"", {}},
        {"plain", {{"plain", White}}},
        {"<color=red>3</color> coins", {{"3", Red}, {" coins", White}}},
        {"<color=#00FF00>g</color>", {{"g", Lime}}},
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}}}},
        {"<COLOR=Red>x</Color>", {{"x", Red}}},
        {"<color=\"blue\">x</color>", {{"x", Blue}}},
        {"<color=red>a<color=blue>b</color>c</color>d", {{"a", Red}, {"b", Blue}, {"c", Red}, {"d", White}}},
        {"<color=red></color>", {}},
        {"<color=red>a</color><color=red>b</color>", {{"ab", Red}}},
        // Anything not well formed, unknown or unclosed shows as written.
        {"<color=nope>x</color>", {{"<color=nope>x</color>", White}}},
        {"<color=red>x", {{"<color=red>x", White}}},
        {"x</color>", {{"x</color>", White}}},
        {"<color=red", {{"<color=red", White}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", White}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", White}}},
        {"<color=<color=red>x</color>", {{"<color=", White}, {"x", Red}}},
        {"<b>bold</b> a < b > c", {{"<b>bold</b> a < b > c", White}}},
        {"<color=red>a<color=blue>b</color>", {{"<color=red>a", White}, {"b", Blue}}},
        {"</color></color><color=red>x</color>", {{"</color></color>", White}, {"x", Red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Text label;
        label.text = c.source;
        EXPECT_EQ(label.Runs(), c.expected);
        std::string plain;
        // A recognised tag is in no run while a malformed one is kept as written, so the joined
        // runs are the plain text.
        for (const TextRun& run : c.expected) plain += run.text;
        EXPECT_EQ(label.PlainText(), plain);
    }
}

TEST(Text, LabelColourAlphaFadesTaggedRunsAndPlainModeShowsTags) {
    Text label;
    label.text = "<color=red>3</color> coins";
    // A tag replaces the label's red, green and blue but not its fade: opaque red comes out with
    // alpha 0.5.
    label.color = {0.2f, 0.2f, 0.2f, 0.5f};
    EXPECT_EQ(label.Runs(),
              (std::vector<TextRun>{{"3", {1, 0, 0, 0.5f}}, {" coins", {0.2f, 0.2f, 0.2f, 0.5f}}}));

    label.IsRichText = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{label.text, label.color}}));
    EXPECT_EQ(label.PlainText(), label.text);
}

TEST(Text, NamedColours) {
    const std::pair<const char*, glm::vec4> named[] = {
        {"red", Red}, {"white", White}, {"black", {0, 0, 0, 1}}, {"yellow", {1, 1, 0, 1}},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}, {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"orange", {1, 165 / 255.0f, 0, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
    };
    for (auto& [name, expected] : named) {
        SCOPED_TRACE(name);
        glm::vec4 c;
        // ASSERT stops here on a failed parse, so the unset c is not compared.
        ASSERT_TRUE(Text::TryParseColor(name, c));
        EXPECT_EQ(c, expected);
    }
    glm::vec4 unused;
    EXPECT_FALSE(Text::TryParseColor("", unused));
    EXPECT_FALSE(Text::TryParseColor("#", unused));
    // The whole name must match; starting with "red" is not enough.
    EXPECT_FALSE(Text::TryParseColor("redd", unused));
}
