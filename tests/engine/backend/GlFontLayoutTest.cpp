#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/gl/GlFont.h"
#include "engine/backend/gl/GlFontLayout.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Engine::Backend::GlFont;
using Engine::Backend::GlFontLayout;
using Engine::Backend::GlFontQuad;

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const glm::vec4 White{1, 1, 1, 1};

class GlFontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontPath)) GTEST_SKIP() << FontPath << " is not installed (scripts/setup.sh)";
        std::string error;
        ASSERT_TRUE(font.Load(FontPath, error)) << error;
    }

    void Lay(const std::string& text, UiRect rect, Alignment alignment = Alignment::TopLeft, float size = 20) {
        layout.Layout(font, Text::ParseRichText(text, White), size, rect, alignment);
    }

    // The union of the quads of one line, or of all of them.
    UiRect Ink(int line = -1) const {
        UiRect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        int begin = 0;
        int end = static_cast<int>(layout.Quads().size());
        if (line >= 0) {
            begin = layout.Lines()[static_cast<size_t>(line)].firstQuad;
            end = begin + layout.Lines()[static_cast<size_t>(line)].quadCount;
        }
        for (int i = begin; i < end; ++i) {
            const GlFontQuad& q = layout.Quads()[static_cast<size_t>(i)];
            ink.min = glm::min(ink.min, q.min);
            ink.max = glm::max(ink.max, q.max);
        }
        return ink;
    }

    GlFont font;
    GlFontLayout layout;
};

} // namespace

TEST_F(GlFontLayoutTest, AlignmentPlacesTheLineInItsRectangle) {
    const UiRect rect{{100, 200}, {500, 300}};
    struct Case {
        Alignment alignment;
        float x; // 0 left, 0.5 centre, 1 right
        float y; // 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {
        {Alignment::TopLeft, 0, 0},       {Alignment::TopCenter, 0.5f, 0},    {Alignment::TopRight, 1, 0},
        {Alignment::MiddleLeft, 0, 0.5f}, {Alignment::MiddleCenter, 0.5f, 0.5f}, {Alignment::MiddleRight, 1, 0.5f},
        {Alignment::BottomLeft, 0, 1},    {Alignment::BottomCenter, 0.5f, 1}, {Alignment::BottomRight, 1, 1},
    };
    const int size = 24;
    const float width = font.MeasureWidth("Coins", size);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Lay("Coins", rect, c.alignment, size);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_NEAR(layout.Lines()[0].width, width, 0.01f);
        UiRect ink = Ink();
        EXPECT_TRUE(rect.Contains(ink.min) && rect.Contains(ink.max));
        // The line's box (its advance width by one line height) lands where the alignment says.
        float expectedLeft = rect.min.x + (rect.Size().x - width) * c.x;
        EXPECT_NEAR(ink.min.x, expectedLeft, 3.0f);
        float lineTop = rect.max.y - (rect.Size().y - size) * c.y;
        EXPECT_LE(ink.max.y, lineTop + 1);
        EXPECT_GE(ink.min.y, lineTop - size - 1);
        EXPECT_GT(ink.max.y, lineTop - size * 0.5f);
    }
}

TEST_F(GlFontLayoutTest, WrapsAtSpacesAndBreaksWordsThatCannotFit) {
    const int size = 20;
    const float oneTwo = font.MeasureWidth("one two", size);
    const UiRect rect{{0, 0}, {oneTwo + 4, 200}};
    Lay("one two three", rect, Alignment::TopLeft, size);
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_NEAR(layout.Lines()[0].width, oneTwo, 0.01f);
    EXPECT_NEAR(layout.Lines()[1].width, font.MeasureWidth("three", size), 0.01f);
    EXPECT_EQ(layout.Lines()[0].quadCount, 6);
    // The second line starts at the left edge, one line height lower.
    EXPECT_NEAR(Ink(1).min.x, Ink(0).min.x, 2.0f);
    EXPECT_NEAR(Ink(0).max.y - Ink(1).max.y, static_cast<float>(size), 3.0f);

    // Exactly fitting text stays on one line; a newline always breaks.
    Lay("one two", {{0, 0}, {oneTwo, 100}}, Alignment::TopLeft, size);
    EXPECT_EQ(layout.Lines().size(), 1u);
    Lay("one\ntwo", {{0, 0}, {400, 100}}, Alignment::TopLeft, size);
    EXPECT_EQ(layout.Lines().size(), 2u);
    Lay("a\n\nb", {{0, 0}, {400, 100}}, Alignment::TopLeft, size);
    EXPECT_EQ(layout.Lines().size(), 3u);

    // A word wider than the rectangle is split between letters; every line but a lone letter fits.
    const float narrow = font.MeasureWidth("WWW", size) + 1;
    Lay("WWWWWWWWWW", {{0, 0}, {narrow, 400}}, Alignment::TopLeft, size);
    ASSERT_EQ(layout.Lines().size(), 4u);
    int letters = 0;
    for (const auto& line : layout.Lines()) {
        EXPECT_LE(line.width, narrow);
        letters += line.quadCount;
    }
    EXPECT_EQ(letters, 10);
    // Narrower than one letter: one letter a line, never an endless loop.
    Lay("abc", {{0, 0}, {1, 400}}, Alignment::TopLeft, size);
    EXPECT_EQ(layout.Lines().size(), 3u);
}

// A line broken in the middle of a word carries that word onto the next line, and measures it
// there: every wrapped line is drawn inside its rectangle, as wide as it says, whether the size
// is drawn from its own raster or from a larger one scaled down.
TEST_F(GlFontLayoutTest, WrappedLinesStayInsideTheirRectangle) {
    const std::string text = "The front cups leave the belt and fly to the tray of their colour";
    for (const float size : {20.0f, 27.0f, 37.0f})
        for (const float width : {150.0f, 224.0f, 300.0f}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", width " + std::to_string(width));
            const UiRect rect{{100, 0}, {100 + width, 400}};
            Lay(text, rect, Alignment::MiddleCenter, size);
            ASSERT_GE(layout.Lines().size(), 2u);
            for (size_t l = 0; l < layout.Lines().size(); ++l) {
                const UiRect ink = Ink(static_cast<int>(l));
                EXPECT_GE(ink.min.x, rect.min.x - 1.0f) << "line " << l;
                EXPECT_LE(ink.max.x, rect.max.x + 1.0f) << "line " << l;
                EXPECT_NEAR(ink.max.x - ink.min.x, layout.Lines()[l].width, size * 0.2f) << "line " << l;
            }
        }
}

TEST_F(GlFontLayoutTest, SpacesAtTheEndsOfLinesDoNotShiftAlignment) {
    const UiRect rect{{0, 0}, {300, 100}};
    Lay("Retry", rect, Alignment::TopRight);
    float plainRight = Ink().max.x;
    Lay("Retry   ", rect, Alignment::TopRight);
    EXPECT_FLOAT_EQ(Ink().max.x, plainRight);
    // Spaces at a wrap vanish too: the wrapped word starts at the left edge.
    const float word = font.MeasureWidth("Retry", 20);
    Lay("Retry     Retry", {{0, 0}, {word + 10, 100}}, Alignment::TopLeft);
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_NEAR(Ink(1).min.x, Ink(0).min.x, 1.0f);
}

TEST_F(GlFontLayoutTest, TallTextOverflowsAroundItsAnchorRatherThanLosingLines) {
    const UiRect rect{{0, 100}, {400, 120}}; // room for one 20 px line of three
    Lay("a\nb\nc", rect, Alignment::MiddleCenter);
    ASSERT_EQ(layout.Lines().size(), 3u);
    UiRect ink = Ink();
    EXPECT_GT(ink.max.y, rect.max.y);
    EXPECT_LT(ink.min.y, rect.min.y);
    EXPECT_NEAR((ink.max.y + ink.min.y) * 0.5f, rect.Center().y, 6.0f);
}

TEST_F(GlFontLayoutTest, RichTextRunsColourTheirGlyphs) {
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 green{0, 1, 0, 128.0f / 255.0f};
    std::vector<TextRun> runs =
        Text::ParseRichText("Level <color=red>12</color> <color=#00FF0080>ok</color> <color=bogus>x</color>", White);
    layout.Layout(font, runs, 20, {{0, 0}, {800, 100}}, Alignment::TopLeft);
    std::vector<glm::vec4> colors;
    for (const GlFontQuad& quad : layout.Quads()) colors.push_back(quad.color);
    // Spaces draw nothing; the malformed tag is shown as written, in the label colour.
    std::vector<glm::vec4> expected(5, White);
    expected.insert(expected.end(), {red, red, green, green});
    expected.insert(expected.end(), std::string("<color=bogus>x</color>").size(), White);
    EXPECT_EQ(colors, expected);

    // Colour changes inside a word do not break its spacing: the same quads as plain text.
    layout.Layout(font, Text::ParseRichText("ab<color=red>cd</color>", White), 20, {{0, 0}, {800, 100}},
                  Alignment::TopLeft);
    std::vector<glm::vec2> mixed;
    for (const GlFontQuad& quad : layout.Quads()) mixed.push_back(quad.min);
    layout.Layout(font, Text::ParseRichText("abcd", White), 20, {{0, 0}, {800, 100}}, Alignment::TopLeft);
    std::vector<glm::vec2> plain;
    for (const GlFontQuad& quad : layout.Quads()) plain.push_back(quad.min);
    EXPECT_EQ(mixed, plain);
}

TEST_F(GlFontLayoutTest, GlyphQuadsMatchTheirAtlasTexelsOneToOne) {
    // Fractional rectangles and sizes still put glyphs on whole pixels, so nothing is resampled.
    layout.Layout(font, Text::ParseRichText("Sharp 37", White), 19.6f, {{10.3f, 20.7f}, {300.1f, 80.2f}},
                  Alignment::MiddleCenter);
    EXPECT_EQ(layout.PixelSize(), 20);
    ASSERT_FALSE(layout.Quads().empty());
    for (const GlFontQuad& quad : layout.Quads()) {
        EXPECT_EQ(quad.min, glm::round(quad.min));
        EXPECT_EQ(quad.max - quad.min, quad.atlasMax - quad.atlasMin);
    }
}

// A label that pulses in scale passes through every pixel size; above the exact sizes it is
// rasterised at a few sizes only and its quads scaled, so the atlas holds a handful of copies of
// its glyphs and the text still fills the size it was asked for.
TEST_F(GlFontLayoutTest, PulsingLabelsShareAFewRasterSizes) {
    int previous = 0;
    for (int size = 1; size <= GlFont::MaxPixelSize; ++size) {
        const int raster = GlFont::RasterSizeFor(size);
        if (size <= GlFont::ExactSizeLimit) {
            EXPECT_EQ(raster, size);
        }
        EXPECT_GE(raster, size);                 // scaled down, never up: no blurred enlargement
        EXPECT_LE(raster, size * 1.1 + 1) << size; // and never by much
        EXPECT_GE(raster, previous);
        previous = raster;
    }

    const UiRect rect{{100, 100}, {700, 300}};
    Lay("Level 12", rect, Alignment::MiddleCenter, 48);
    const UiRect exact = Ink();
    std::vector<int> rasters;
    for (float size = 40; size <= 80; size += 0.25f) {
        Lay("Level 12", rect, Alignment::MiddleCenter, size);
        rasters.push_back(layout.RasterSize());
        // Still centred, and as wide as the size asks.
        const UiRect ink = Ink();
        EXPECT_NEAR((ink.min.x + ink.max.x) / 2, 400, 2) << size;
        EXPECT_NEAR((ink.min.y + ink.max.y) / 2, (exact.min.y + exact.max.y) / 2, 0.1f * size) << size;
        EXPECT_NEAR(ink.max.x - ink.min.x, (exact.max.x - exact.min.x) * size / 48.0f, 0.08f * size) << size;
    }
    std::sort(rasters.begin(), rasters.end());
    rasters.erase(std::unique(rasters.begin(), rasters.end()), rasters.end());
    EXPECT_LE(rasters.size(), 9u);
    EXPECT_LE(font.CachedGlyphCount(), 8 * 10);
}
