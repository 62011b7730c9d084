/*
 * Checks GlFont from loading a font file, through measuring text, to packing glyph bitmaps into
 * its atlas, and its UTF-8 decoder as well. The fixture loads one real font per test and skips
 * where that font is absent, so the tests of failed loads and of decoding stand outside it. Glyph
 * rasterises on first request, and the later tests follow that side effect through the atlas
 * version, the cached count and the dirty rows. A repeated request must move none of them, and a
 * reset must empty the cache.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/gl/GlFont.h"

using Engine::Backend::GlFont;
using Engine::Backend::GlFontGlyph;

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so no test has to ask whether the
        // font is there.
        if (!std::filesystem::exists(FontPath)) GTEST_SKIP() << FontPath << " is not installed (scripts/setup.sh)";
        std::string error;
        ASSERT_TRUE(font.Load(FontPath, error)) << error;
    }
    GlFont font;
};

} // namespace

TEST(GlFontLoad, BadFilesAreRefusedWithTheirPath) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "sortwell-font-files";
    std::filesystem::create_directories(folder);
    const std::string empty = (folder / "Empty.ttf").string();
    const std::string junk = (folder / "Junk.ttf").string();
    // Opening for writing and closing at once leaves a file of zero bytes.
    std::FILE* file = std::fopen(empty.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    file = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::vector<char> noise(4096, 'Z');
    std::fwrite(noise.data(), 1, noise.size(), file);
    std::fclose(file);
    const std::string missing = "/nonexistent/Fonts/Missing.ttf";
    const std::string directory = folder.string();
    // One object takes all four failures in turn, so a failed load must leave it fit for the next
    // one.
    GlFont font;
    std::string error;
    for (const std::string& path : {missing, directory, empty, junk}) {
        SCOPED_TRACE(path);
        error.clear();
        EXPECT_FALSE(font.Load(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(font.IsLoaded());
    }
    // A good font after a bad one, and again over itself: each face lets go of the one before.
    if (std::filesystem::exists(FontPath)) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(font.Load(FontPath, error)) << error;
            EXPECT_TRUE(font.Glyph(U'A', 20).HasBitmap());
        }
        // A failed load over a good font must unload it, not fall back to the old face.
        EXPECT_FALSE(font.Load(junk, error));
        EXPECT_FALSE(font.IsLoaded());
    }
    std::filesystem::remove_all(folder);

    // Without this, the check below that the message is not empty would pass on the text left by
    // the junk file.
    error.clear();
    EXPECT_FALSE(font.LoadFromMemory(std::vector<std::uint8_t>(64, 0x5A), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(font.IsLoaded());
    // An empty font answers without glyphs instead of crashing.
    EXPECT_FALSE(font.Glyph(U'A', 20).HasBitmap());
    EXPECT_EQ(font.MeasureWidth("Level 3", 20), 0.0f);
}

TEST_F(GlFontTest, MetricsFillTheLineHeight) {
    for (int size : {12, 20, 36, 96}) {
        SCOPED_TRACE(size);
        // Both are positive distances from the baseline, so they add up to the pixel size: at 20,
        // ascent plus descent is 20.
        EXPECT_NEAR(font.Ascent(size) + font.Descent(size), static_cast<float>(size), 0.01f);
        EXPECT_GT(font.Descent(size), 0.0f);
        // A capital sits on the baseline and reaches up to near the ascent.
        const GlFontGlyph& h = font.Glyph(U'H', size);
        ASSERT_TRUE(h.HasBitmap());
        // offsetY places the bitmap's bottom edge against the baseline, upwards positive: 0 for a
        // letter standing on it, negative for one hanging below.
        EXPECT_EQ(h.offsetY, 0);
        // One pixel of slack, because the bitmap has whole rows while the ascent is a fraction.
        EXPECT_LE(static_cast<float>(h.height), font.Ascent(size) + 1.0f);
        EXPECT_GT(static_cast<float>(h.height), 0.5f * static_cast<float>(size));
    }
    // A descender goes below the baseline.
    EXPECT_LT(font.Glyph(U'g', 40).offsetY, 0);
}

TEST_F(GlFontTest, MeasuresTextWidthWithKerning) {
    const int size = 32;
    EXPECT_EQ(font.MeasureWidth("", size), 0.0f);
    EXPECT_LT(font.MeasureWidth("iiii", size), font.MeasureWidth("WWWW", size));
    float sum = 0.0f;
    for (char c : std::string("Level 12")) sum += font.Advance(static_cast<char32_t>(c), size);
    EXPECT_NEAR(font.MeasureWidth("Level 12", size), sum, 0.05f * sum); // kerning only nudges

    // "AV" is a kerned pair: the measured width includes the pair's adjustment.
    const GlFontGlyph& a = font.Glyph(U'A', size);
    // The entry for A is read after V is added, so cached glyphs must not move in memory as the
    // cache grows.
    const GlFontGlyph& v = font.Glyph(U'V', size);
    // Kerning takes glyph indices, not characters, so both glyphs have to be looked up first.
    float kerning = font.Kerning(a.glyphIndex, v.glyphIndex, size);
    EXPECT_LT(kerning, 0.0f);
    EXPECT_FLOAT_EQ(font.MeasureWidth("AV", size), a.advance + kerning + v.advance);

    // Width grows with the size.
    float small = font.MeasureWidth("Next level", 20);
    float large = font.MeasureWidth("Next level", 40);
    EXPECT_NEAR(large, 2.0f * small, 0.02f * large);
}

TEST_F(GlFontTest, GlyphsAreRasterisedOncePerSize) {
    const GlFontGlyph& first = font.Glyph(U'Q', 30);
    std::uint64_t version = font.AtlasVersion();
    int cached = font.CachedGlyphCount();
    const GlFontGlyph& again = font.Glyph(U'Q', 30);
    // The same address, not merely equal values: the second request is answered from the cache.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(font.AtlasVersion(), version);
    EXPECT_EQ(font.CachedGlyphCount(), cached);

    const GlFontGlyph& larger = font.Glyph(U'Q', 60);
    EXPECT_GT(font.AtlasVersion(), version);
    EXPECT_GT(larger.width, first.width);
    // The two sizes sit apart in the atlas, and the bitmap holds ink.
    bool isApart = larger.atlasX >= first.atlasX + first.width || larger.atlasY >= first.atlasY + first.height ||
                   first.atlasX >= larger.atlasX + larger.width || first.atlasY >= larger.atlasY + larger.height;
    EXPECT_TRUE(isApart);
    // Counts texels above half intensity. The atlas has one byte per texel, row after row, so a
    // texel's index is its row times the atlas width plus its column.
    int ink = 0;
    for (int y = 0; y < larger.height; ++y)
        for (int x = 0; x < larger.width; ++x)
            ink += font.AtlasPixels()[static_cast<size_t>(larger.atlasY + y) * font.AtlasWidth() + larger.atlasX + x] > 128;
    EXPECT_GT(ink, larger.width * larger.height / 10);
    // A space has an advance but nothing to draw.
    EXPECT_FALSE(font.Glyph(U' ', 30).HasBitmap());
    EXPECT_GT(font.Glyph(U' ', 30).advance, 0.0f);
}

TEST_F(GlFontTest, DirtyRowsCoverWhatChangedSinceTheyWereTaken) {
    int first = 0, end = 0;
    font.TakeDirtyRows(first, end);
    EXPECT_EQ(first, 0); // a fresh atlas is all new
    EXPECT_EQ(end, font.AtlasHeight());
    // Taking the rows also clears them. The range is half open, so first at or past end means
    // there is nothing to upload.
    font.TakeDirtyRows(first, end);
    EXPECT_GE(first, end);

    const GlFontGlyph& a = font.Glyph(U'a', 40);
    const GlFontGlyph& b = font.Glyph(U'b', 40);
    font.Glyph(U'a', 40); // cached: nothing new
    font.TakeDirtyRows(first, end);
    // One range has to span both glyphs: from the upper one's first row to one past the lowest row
    // of either.
    EXPECT_EQ(first, std::min(a.atlasY, b.atlasY));
    EXPECT_EQ(end, std::max(a.atlasY + a.height, b.atlasY + b.height));
    font.Glyph(U'a', 40);
    font.TakeDirtyRows(first, end);
    EXPECT_GE(first, end);
}

TEST_F(GlFontTest, AtlasGrowsKeepingGlyphsThenFillsAndStartsOver) {
    // Copied before the atlas grows, so reading through it afterwards also proves that the glyph
    // kept its place.
    const GlFontGlyph first = font.Glyph(U'@', 48);
    // Asks for the atlas width on every call, since growing changes the length of a row.
    auto texel = [&](const GlFontGlyph& g, int x, int y) {
        return font.AtlasPixels()[static_cast<size_t>(g.atlasY + y) * font.AtlasWidth() + g.atlasX + x];
    };
    std::vector<std::uint8_t> before;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) before.push_back(texel(first, x, y));
    int startWidth = font.AtlasWidth();

    // Large glyphs until the atlas is at its largest and refuses more.
    std::uint64_t generation = font.AtlasGeneration();
    // Moves on after each request, so next - 1 is the character that found no room. The limit of
    // 400 ends the loop even if the atlas never fills.
    char32_t next = U'A';
    while (!font.IsAtlasFull() && next < U'A' + 400) font.Glyph(next++, GlFont::MaxPixelSize);
    ASSERT_TRUE(font.IsAtlasFull());
    EXPECT_GT(font.AtlasWidth(), startWidth);
    EXPECT_LE(font.AtlasWidth(), GlFont::MaxAtlasSize);
    EXPECT_LE(font.AtlasHeight(), GlFont::MaxAtlasSize);
    EXPECT_EQ(font.AtlasGeneration(), generation); // growing keeps what was there
    std::vector<std::uint8_t> after;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) after.push_back(texel(first, x, y));
    EXPECT_EQ(before, after);
    // The refused glyph still advances the pen; it just has no bitmap yet.
    const GlFontGlyph& refused = font.Glyph(next - 1, GlFont::MaxPixelSize);
    EXPECT_FALSE(refused.HasBitmap());
    EXPECT_GT(refused.advance, 0.0f);

    // Empties the glyph cache as well, so no glyph reference taken earlier is read below.
    font.ResetAtlas();
    EXPECT_FALSE(font.IsAtlasFull());
    EXPECT_GT(font.AtlasGeneration(), generation);
    EXPECT_EQ(font.CachedGlyphCount(), 0);
    EXPECT_TRUE(font.Glyph(next - 1, GlFont::MaxPixelSize).HasBitmap());
}

TEST(GlFontUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // Literals such as "\xC3" "A" are split because A is a hex digit and would be read as part of
    // the escape.
    const std::vector<Case> cases = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},                 // é
        {"\xE2\x82\xAC", {0x20AC}},           // €
        {"\xF0\x9F\x98\x80", {0x1F600}},      // four bytes
        {"\xFF" "A", {0xFFFD, U'A'}},         // not a lead byte
        {"\xE2\x82", {0xFFFD}},               // cut short
        {"\xC0\xAF", {0xFFFD}},               // overlong
        {"\xED\xA0\x80", {0xFFFD}},           // surrogate half
        {"\xC3" "A", {0xFFFD, U'A'}},         // continuation missing: the next letter survives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<char32_t> decoded;
        // DecodeUtf8 moves this past the bytes it used, and must use at least one or the loop
        // would not end. For C3 followed by A it yields U+FFFD and steps by one, then yields A.
        size_t at = 0;
        while (at < c.bytes.size()) decoded.push_back(GlFont::DecodeUtf8(c.bytes, at));
        EXPECT_EQ(decoded, c.expected);
    }
}
