#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Backend {

// One rasterised glyph at one pixel size. Offsets are from the pen on the baseline, y up;
// the atlas rectangle is in texels, rows from the top of the atlas.
struct GlFontGlyph {
    int offsetX = 0;  // left edge of the bitmap from the pen
    int offsetY = 0;  // bottom edge of the bitmap from the baseline
    int width = 0;
    int height = 0;
    int atlasX = 0;
    int atlasY = 0;
    float advance = 0.0f;
    int glyphIndex = 0;
    bool HasBitmap() const { return width > 0 && height > 0; }
};

// A TrueType font and the glyph atlas it fills on demand: a glyph is rasterised the first time
// it is asked for at a pixel size and kept, so a screen's labels cost nothing after their first
// frame. The atlas is a single-channel coverage bitmap the renderer uploads when it changes;
// nothing here needs a GPU.
class GlFont {
public:
    static constexpr int MaxAtlasSize = 2048;
    static constexpr int MaxPixelSize = 512;

    GlFont();
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // Opens the font file (mapped where the system can, so only the parts read are in memory).
    // On failure the font stays empty and error names the path and why.
    bool Load(const std::string& path, std::string& error);
    // Takes the bytes of a font file (kept by the font).
    bool LoadFromMemory(std::vector<std::uint8_t> bytes, std::string& error);
    bool IsLoaded() const;

    // The pixel size glyphs are rasterised at for a line height: whole pixels, so glyphs land
    // on texel centres and stay sharp.
    static int PixelSizeFor(float lineHeight);
    // The pixel size a line of that whole-pixel height is rasterised at: itself up to
    // ExactSizeLimit, above that the next of a few sizes about 9 % apart, the quads scaled down
    // to fit. A label that pulses in scale would otherwise fill the atlas with every size it
    // passes through.
    static constexpr int ExactSizeLimit = 24;
    static int RasterSizeFor(int pixelSize);

    // Distances from the baseline for a pixel size; ascent + descent is the line height.
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;
    float Advance(char32_t codepoint, int pixelSize);
    float Kerning(int leftGlyphIndex, int rightGlyphIndex, int pixelSize) const;

    // The glyph, rasterised into the atlas if this is its first use at this size. A glyph that
    // no longer fits is kept without a bitmap and marks the atlas full until ResetAtlas.
    const GlFontGlyph& Glyph(char32_t codepoint, int pixelSize);

    // Width of one line of plain UTF-8 text (no wrapping), kerning included.
    float MeasureWidth(std::string_view utf8, int pixelSize);

    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas; }
    // Bumped whenever atlas pixels change; the renderer re-uploads when it differs from its copy.
    std::uint64_t AtlasVersion() const { return atlasVersion; }
    // Rows of the atlas changed since the last TakeDirtyRows, [first, end); empty when first >= end.
    // Growing or resetting the atlas marks all of it.
    void TakeDirtyRows(int& first, int& end);
    // Bumped when the atlas was cleared, which invalidates every glyph handed out before.
    std::uint64_t AtlasGeneration() const { return atlasGeneration; }
    // Whether a glyph was refused for lack of room since the last reset.
    bool IsAtlasFull() const { return _isAtlasFull; }
    // Drops every cached glyph and starts an empty atlas. Meant between frames.
    void ResetAtlas();
    int CachedGlyphCount() const { return static_cast<int>(glyphs.size()); }

    // Decodes one code point from UTF-8 at `at`, advancing it; malformed bytes read as U+FFFD.
    static char32_t DecodeUtf8(std::string_view text, size_t& at);

private:
    struct Face;
    struct SizeMetrics {
        float scale = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
    };

    bool Open(std::unique_ptr<Face> loaded, std::string& error);
    const SizeMetrics& MetricsFor(int pixelSize) const;
    bool Place(int width, int height, int& x, int& y);
    bool Grow();
    void MarkDirty(int first, int end);

    std::unique_ptr<Face> face;
    std::unordered_map<std::uint64_t, GlFontGlyph> glyphs;
    mutable std::unordered_map<int, SizeMetrics> metrics;
    GlFontGlyph emptyGlyph;

    std::vector<std::uint8_t> atlas;
    int atlasWidth = 0;
    int atlasHeight = 0;
    // Shelf packing: glyphs go left to right along a shelf as tall as its tallest glyph.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::uint64_t atlasVersion = 0;
    int dirtyFirst = 0;
    int dirtyEnd = 0;
    std::uint64_t atlasGeneration = 0;
    bool _isAtlasFull = false;
};

} // namespace Engine::Backend
