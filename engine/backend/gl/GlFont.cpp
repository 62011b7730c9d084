/*
 * Turns code points into coverage bitmaps packed in one atlas, with stb_truetype doing the font
 * work. Load and LoadFromMemory both end in Open, which replaces the current face and starts an
 * empty atlas. After that Glyph drives everything: on a cache miss it measures the glyph, asks
 * Place for room (which may call Grow), rasterises into the atlas and marks the touched rows for
 * whoever calls TakeDirtyRows. MeasureWidth goes through the same cache, so measuring text also
 * fills the atlas.
 */
#include "engine/backend/gl/GlFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace Engine::Backend {

namespace {

constexpr int InitialAtlasSize = 512;
// Empty texels around each glyph so linear filtering never bleeds a neighbour in.
constexpr int GlyphPadding = 1;

// The size fills the high 32 bits and the code point the low 32, so two pairs cannot collide: 'A'
// (0x41) at 16 pixels gives 0x1000000041.
std::uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(codepoint);
}

} // namespace

struct GlFont::Face {
    // The font file's bytes: a read-only mapping of the file where the system has one (only the
    // pages of the glyphs drawn are ever read in), else a copy.
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* mapped = nullptr;
    size_t mappedSize = 0;
    // stb_truetype keeps a pointer to the font data in here, not a copy, so the mapping or the
    // vector must live as long as this does.
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;

    Face() = default;
    // A copy would unmap the same pages a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
#if !defined(__EMSCRIPTEN__)
        if (mapped) munmap(const_cast<std::uint8_t*>(mapped), mappedSize);
#endif
    }
    const std::uint8_t* Data() const { return mapped ? mapped : bytes.data(); }
    size_t Size() const { return mapped ? mappedSize : bytes.size(); }
};

GlFont::GlFont() = default;
// Defined here because destroying the unique_ptr needs the complete Face, which the header only
// declares.
GlFont::~GlFont() = default;

bool GlFont::Load(const std::string& path, std::string& error) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        error = "font file " + path + " could not be opened";
        return false;
    }
    struct stat status {};
    // Opening a directory for reading can succeed, so the type is checked before the size is
    // relied on.
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        error = "font file " + path + " could not be read";
        return false;
    }
    auto loaded = std::make_unique<Face>();
    const auto size = static_cast<size_t>(status.st_size);
#if !defined(__EMSCRIPTEN__)
    // Mapped rather than read: the face reads the file for as long as the font lives, and a
    // copy would keep all of it in memory for the handful of glyphs the game shows.
    if (size > 0) {
        // A failed mapping is not an error: mapped stays null and the read loop below takes over.
        // An empty file skips this, as a zero-length mapping is invalid, and is turned away by
        // Open.
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
        if (view != MAP_FAILED) {
            loaded->mapped = static_cast<const std::uint8_t*>(view);
            loaded->mappedSize = size;
        }
    }
#endif
    if (!loaded->mapped) {
        loaded->bytes.resize(size);
        size_t done = 0;
        while (done < size) {
            // One read may return less than asked for, hence the loop. An early end of file or an
            // error leaves done short of size, which is reported below.
            const ssize_t got = read(file, loaded->bytes.data() + done, size - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        if (done != size) {
            close(file);
            error = "font file " + path + " could not be read";
            return false;
        }
    }
    // A mapping stays valid after its descriptor is closed.
    close(file);
    if (!Open(std::move(loaded), error)) {
        error = "font file " + path + ": " + error;
        return false;
    }
    return true;
}

bool GlFont::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string& error) {
    auto loaded = std::make_unique<Face>();
    loaded->bytes = std::move(bytes);
    return Open(std::move(loaded), error);
}

bool GlFont::Open(std::unique_ptr<Face> loaded, std::string& error) {
    // The old face and everything derived from it go first, so a failure below leaves no font
    // loaded. Clearing metrics also removes the zero entries MetricsFor stores when it is asked
    // without a face.
    face.reset();
    glyphs.clear();
    metrics.clear();
    if (loaded->Size() < 12) {
        error = "not a TrueType font (too short)";
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(loaded->Data(), 0);
    if (offset < 0 || !stbtt_InitFont(&loaded->info, loaded->Data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    int lineGap = 0;
    stbtt_GetFontVMetrics(&loaded->info, &loaded->ascent, &loaded->descent, &lineGap);
    // Descent is normally negative in font units, so the difference is the full height: 800 and
    // -200 give 1000. The scale for a pixel size divides by it, so it must not be zero.
    if (loaded->ascent - loaded->descent <= 0) {
        error = "the font has no line height";
        return false;
    }
    // Set only once the checks have passed, so IsLoaded implies a face with usable metrics.
    face = std::move(loaded);
    ResetAtlas();
    return true;
}

bool GlFont::IsLoaded() const { return face != nullptr; }

int GlFont::PixelSizeFor(float lineHeight) {
    // Clamping would let NaN through to lround, so non-finite heights are settled first.
    if (!std::isfinite(lineHeight)) return 1;
    float clamped = std::clamp(lineHeight, 1.0f, static_cast<float>(MaxPixelSize));
    return static_cast<int>(std::lround(clamped));
}

int GlFont::RasterSizeFor(int pixelSize) {
    if (pixelSize <= ExactSizeLimit) return std::max(pixelSize, 1);
    // Rungs at ExactSizeLimit * 2^(k/8), rounded; the first at or above the size asked for.
    for (int step = 1;; ++step) {
        // For 30 the rungs are 26, 29 and 31, so 31 is returned. The rungs keep growing, so the
        // loop ends at MaxPixelSize at the latest, also for larger requests.
        const auto rung = static_cast<int>(std::lround(ExactSizeLimit * std::exp2(static_cast<double>(step) / 8.0)));
        if (rung >= pixelSize || rung >= MaxPixelSize) return std::min(rung, MaxPixelSize);
    }
}

const GlFont::SizeMetrics& GlFont::MetricsFor(int pixelSize) const {
    auto found = metrics.find(pixelSize);
    if (found != metrics.end()) return found->second;
    SizeMetrics size;
    if (face) {
        size.scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(pixelSize));
        size.ascent = static_cast<float>(face->ascent) * size.scale;
        size.descent = -static_cast<float>(face->descent) * size.scale;
    }
    // References into an unordered_map survive later insertions, so callers may hold this one
    // until Open clears the map.
    return metrics.emplace(pixelSize, size).first->second;
}

float GlFont::Ascent(int pixelSize) const { return MetricsFor(pixelSize).ascent; }
float GlFont::Descent(int pixelSize) const { return MetricsFor(pixelSize).descent; }

float GlFont::Advance(char32_t codepoint, int pixelSize) { return Glyph(codepoint, pixelSize).advance; }

float GlFont::Kerning(int leftGlyphIndex, int rightGlyphIndex, int pixelSize) const {
    // Index 0 is the font's missing glyph and also what MeasureWidth passes before the first
    // character, so neither is kerned.
    if (!face || leftGlyphIndex <= 0 || rightGlyphIndex <= 0) return 0.0f;
    int kern = stbtt_GetGlyphKernAdvance(&face->info, leftGlyphIndex, rightGlyphIndex);
    return static_cast<float>(kern) * MetricsFor(pixelSize).scale;
}

const GlFontGlyph& GlFont::Glyph(char32_t codepoint, int pixelSize) {
    if (!face) return emptyGlyph;
    // Clamped before the key is built, so 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    std::uint64_t key = GlyphKey(codepoint, pixelSize);
    auto found = glyphs.find(key);
    if (found != glyphs.end()) return found->second;

    const SizeMetrics& size = MetricsFor(pixelSize);
    GlFontGlyph glyph;
    // Gives 0 for a code point the font lacks, and that glyph is then cached under the code point
    // asked for.
    glyph.glyphIndex = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyph.glyphIndex, &advance, &leftBearing);
    glyph.advance = static_cast<float>(advance) * size.scale;

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels around the pen, y down. With y0 = -12 and y1 = 3 the glyph is 15
    // rows high and its bottom edge ends up at offsetY -3. A space has an empty box and keeps only
    // its advance.
    stbtt_GetGlyphBitmapBox(&face->info, glyph.glyphIndex, size.scale, size.scale, &x0, &y0, &x1, &y1);
    int width = x1 - x0;
    int height = y1 - y0;
    if (width > 0 && height > 0) {
        int x = 0, y = 0;
        if (Place(width, height, x, y)) {
            // The atlas pointer and row stride must be read after Place, which may have grown the
            // atlas into a new buffer.
            stbtt_MakeGlyphBitmap(&face->info, atlas.data() + static_cast<size_t>(y) * atlasWidth + x, width, height,
                                  atlasWidth, size.scale, size.scale, glyph.glyphIndex);
            glyph.width = width;
            glyph.height = height;
            glyph.atlasX = x;
            glyph.atlasY = y;
            glyph.offsetX = x0;
            // The box is y down from the baseline; the renderer works y up.
            glyph.offsetY = -y1;
            MarkDirty(y, y + height);
        }
        // A glyph with no room is kept without a bitmap until the atlas is started over.
    }
    return glyphs.emplace(key, glyph).first->second;
}

bool GlFont::Place(int width, int height, int& x, int& y) {
    // Padding is added to the right and below only, as the neighbours there start after it: a 10
    // by 14 glyph takes 11 by 15 texels.
    int paddedWidth = width + GlyphPadding;
    int paddedHeight = height + GlyphPadding;
    for (;;) {
        if (shelfX + paddedWidth <= atlasWidth && shelfY + paddedHeight <= atlasHeight) {
            x = shelfX;
            y = shelfY;
            shelfX += paddedWidth;
            shelfHeight = std::max(shelfHeight, paddedHeight);
            return true;
        }
        int nextShelfY = shelfY + shelfHeight;
        // Closes the shelf and opens one below it. Requiring shelfX > 0 keeps the loop finite: an
        // empty shelf has no height, so closing it would lead back to the same place.
        if (shelfX > 0 && paddedWidth <= atlasWidth && nextShelfY + paddedHeight <= atlasHeight) {
            shelfY = nextShelfY;
            shelfX = 0;
            shelfHeight = 0;
            continue;
        }
        // After growing, the loop tries again and the current shelf can carry on into the new
        // width. On refusal only this glyph goes without; a smaller one may still fit later,
        // though the flag stays set.
        if (!Grow()) {
            _isAtlasFull = true;
            return false;
        }
    }
}

bool GlFont::Grow() {
    if (atlasWidth >= MaxAtlasSize && atlasHeight >= MaxAtlasSize) return false;
    int newWidth = std::min(atlasWidth * 2, MaxAtlasSize);
    int newHeight = std::min(atlasHeight * 2, MaxAtlasSize);
    std::vector<std::uint8_t> grown(static_cast<size_t>(newWidth) * newHeight, 0);
    // Copied row by row because the stride changes. Each texel keeps its x and y, so glyphs
    // already handed out stay valid and the generation is not bumped.
    for (int row = 0; row < atlasHeight; ++row)
        std::memcpy(grown.data() + static_cast<size_t>(row) * newWidth, atlas.data() + static_cast<size_t>(row) * atlasWidth,
                    static_cast<size_t>(atlasWidth));
    atlas = std::move(grown);
    atlasWidth = newWidth;
    atlasHeight = newHeight;
    MarkDirty(0, atlasHeight);
    return true;
}

void GlFont::ResetAtlas() {
    glyphs.clear();
    atlasWidth = atlasHeight = InitialAtlasSize;
    atlas.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    shelfX = shelfY = shelfHeight = 0;
    _isAtlasFull = false;
    MarkDirty(0, atlasHeight);
    ++atlasGeneration;
}

void GlFont::MarkDirty(int first, int end) {
    // An empty range is replaced, not merged, or its 0 would pull the start up to the first row.
    // Otherwise the result spans both: 10 to 20 and 40 to 50 become 10 to 50.
    if (dirtyFirst >= dirtyEnd) {
        dirtyFirst = first;
        dirtyEnd = end;
    } else {
        dirtyFirst = std::min(dirtyFirst, first);
        dirtyEnd = std::max(dirtyEnd, end);
    }
    ++atlasVersion;
}

void GlFont::TakeDirtyRows(int& first, int& end) {
    first = dirtyFirst;
    end = dirtyEnd;
    // Taking the rows clears them, so only one consumer can follow the atlas this way.
    dirtyFirst = dirtyEnd = 0;
}

float GlFont::MeasureWidth(std::string_view utf8, int pixelSize) {
    float width = 0.0f;
    int previous = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        char32_t codepoint = DecodeUtf8(utf8, at);
        const GlFontGlyph& glyph = Glyph(codepoint, pixelSize);
        width += Kerning(previous, glyph.glyphIndex, pixelSize) + glyph.advance;
        previous = glyph.glyphIndex;
    }
    return width;
}

char32_t GlFont::DecodeUtf8(std::string_view text, size_t& at) {
    constexpr char32_t Replacement = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs at < text.size(). At least this byte is consumed on each call, so a decoding loop
    // moves forward even through malformed text.
    unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t codepoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
        // The smallest value that needs this many bytes; the last check uses it to reject overlong
        // forms such as C0 80.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return Replacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it is decoded afresh next time: E2 41 yields
        // U+FFFD and then 'A'.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return Replacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codepoint = (codepoint << 6) | (byte(at++) & 0x3F);
    }
    if (codepoint < minimum || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) return Replacement;
    return codepoint;
}

} // namespace Engine::Backend
