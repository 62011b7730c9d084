#include "engine/backend/gl/GlUiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/GlFontLayout.h"

namespace Engine::Backend {

namespace {

std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0; // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

// Picture coordinates for the shader: the sprite's rows are stored from the top, the UI's
// texture coordinates count from the bottom.
glm::vec2 PictureCoord(float u, float v) { return {u, 1.0f - v}; }

// Splits one axis of a nine-slice panel: screen edges and matching texture coordinates.
// Margins wider than the panel shrink together so the two ends meet.
void SliceAxis(float lo, float hi, float marginLo, float marginHi, float texLo, float texHi, float* edges,
               float* texEdges) {
    float span = hi - lo;
    float total = marginLo + marginHi;
    if (total > span && total > 0.0f) {
        marginLo *= span / total;
        marginHi *= span / total;
    }
    edges[0] = lo;
    edges[1] = lo + marginLo;
    edges[2] = hi - marginHi;
    edges[3] = hi;
    texEdges[0] = 0.0f;
    texEdges[1] = texLo;
    texEdges[2] = 1.0f - texHi;
    texEdges[3] = 1.0f;
}

} // namespace

void GlUiBatch::Clear() {
    staged.clear();
    quadCalls.clear();
    vertices.clear();
    calls.clear();
}

namespace {

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

} // namespace

int GlUiBatch::CallFor(GlUiQuadMode mode, unsigned texture, const UiRect& rect) {
    int oldest = std::max(0, static_cast<int>(calls.size()) - MaxLookBack);
    for (int c = static_cast<int>(calls.size()) - 1; c >= oldest; --c) {
        DrawCall& call = calls[static_cast<size_t>(c)];
        if (call.mode == mode && call.texture == texture) return c;
        // Joining an older call would draw this quad under one it must cover.
        if (Overlaps(call.bounds, rect)) break;
    }
    DrawCall call;
    call.mode = mode;
    call.texture = texture;
    call.bounds = rect;
    calls.push_back(call);
    return static_cast<int>(calls.size()) - 1;
}

void GlUiBatch::AddQuad(int call, glm::vec2 min, glm::vec2 max, glm::vec2 texMin, glm::vec2 texMax, glm::vec4 color,
                        const Shape& shape) {
    DrawCall& target = calls[static_cast<size_t>(call)];
    if (target.quadCount == 0) {
        target.bounds = {min, max};
    } else {
        target.bounds.min = glm::min(target.bounds.min, min);
        target.bounds.max = glm::max(target.bounds.max, max);
    }
    ++target.quadCount;
    quadCalls.push_back(call);

    GlUiVertex vertex{};
    vertex.color[0] = ToByte(color.r);
    vertex.color[1] = ToByte(color.g);
    vertex.color[2] = ToByte(color.b);
    vertex.color[3] = ToByte(color.a);
    vertex.shapeHalfSize = shape.halfSize;
    vertex.cornerRadius = shape.radius;
    const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const glm::vec2 texCorners[4] = {{texMin.x, texMin.y}, {texMax.x, texMin.y}, {texMax.x, texMax.y}, {texMin.x, texMax.y}};
    for (int c = 0; c < 4; ++c) {
        vertex.position = corners[c];
        vertex.texCoord = texCorners[c];
        vertex.shapeOffset = corners[c] - shape.center;
        staged.push_back(vertex);
    }
}

void GlUiBatch::Finish() {
    // Each call's quads end up contiguous, calls in order, quads within a call in the order added.
    int first = 0;
    nextSlot.resize(calls.size());
    for (size_t c = 0; c < calls.size(); ++c) {
        calls[c].firstQuad = first;
        nextSlot[c] = first;
        first += calls[c].quadCount;
    }
    vertices.resize(staged.size());
    for (size_t q = 0; q < quadCalls.size(); ++q) {
        int slot = nextSlot[static_cast<size_t>(quadCalls[q])]++;
        for (size_t v = 0; v < 4; ++v) vertices[static_cast<size_t>(slot) * 4 + v] = staged[q * 4 + v];
    }
}

void GlUiBatch::AddImage(const UiDrawItem& item, unsigned texture) {
    const UiRect& area = item.drawRect;
    if (!area.HasArea()) return;

    // A filled image shows part of its picture; the rounded outline belongs to the whole
    // picture, so a progress bar's fill keeps square ends where it is cut.
    UiRect outline = area;
    glm::vec2 uvSize = item.uv.max - item.uv.min;
    if (uvSize.x > 0.0f && uvSize.y > 0.0f) {
        glm::vec2 full = area.Size() / uvSize;
        outline.min = area.min - item.uv.min * full;
        outline.max = outline.min + full;
    }
    Shape shape;
    shape.center = outline.Center();
    shape.halfSize = outline.Size() * 0.5f;
    float radius = std::isfinite(item.cornerRadius) ? item.cornerRadius : 0.0f;
    shape.radius = std::clamp(radius, 0.0f, std::min(shape.halfSize.x, shape.halfSize.y));
    if (shape.radius <= 0.0f) {
        // Square corners: an outline far outside the quad keeps every pixel fully covered, so
        // the shader needs no branch for them.
        shape.halfSize = glm::vec2(1e6f);
        shape.radius = 0.0f;
    }
    // A plain square-cornered rectangle, a dim over the screen say, needs no outline at all.
    const GlUiQuadMode mode = texture                ? GlUiQuadMode::Picture
                              : shape.radius > 0.0f ? GlUiQuadMode::RoundedSolid
                                                    : GlUiQuadMode::Solid;
    int call = CallFor(mode, texture, area);

    const Sprite* sprite = item.sprite.get();
    bool isSliced = item.imageType == ImageType::Sliced && sprite && sprite->width > 0 && sprite->height > 0 &&
                    (item.border.x > 0 || item.border.y > 0 || item.border.z > 0 || item.border.w > 0);
    if (!isSliced) {
        AddQuad(call, area.min, area.max, PictureCoord(item.uv.min.x, item.uv.min.y),
                PictureCoord(item.uv.max.x, item.uv.max.y), item.color, shape);
        return;
    }

    float x[4], u[4], y[4], v[4];
    const float width = static_cast<float>(sprite->width);
    const float height = static_cast<float>(sprite->height);
    SliceAxis(area.min.x, area.max.x, item.border.x, item.border.z, sprite->border[0] / width, sprite->border[2] / width,
              x, u);
    SliceAxis(area.min.y, area.max.y, item.border.y, item.border.w, sprite->border[1] / height,
              sprite->border[3] / height, y, v);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (x[column + 1] <= x[column] || y[row + 1] <= y[row]) continue;
            AddQuad(call, {x[column], y[row]}, {x[column + 1], y[row + 1]}, PictureCoord(u[column], v[row]),
                    PictureCoord(u[column + 1], v[row + 1]), item.color, shape);
        }
    }
}

void GlUiBatch::AddText(const GlFontLayout& layout, unsigned atlasTexture) {
    if (layout.Quads().empty()) return;
    UiRect ink{layout.Quads().front().min, layout.Quads().front().max};
    for (const GlFontQuad& quad : layout.Quads()) {
        ink.min = glm::min(ink.min, quad.min);
        ink.max = glm::max(ink.max, quad.max);
    }
    int call = CallFor(GlUiQuadMode::Glyph, atlasTexture, ink);
    const Shape unbounded{{0.0f, 0.0f}, glm::vec2(1e6f), 0.0f};
    for (const GlFontQuad& quad : layout.Quads()) {
        // Atlas rows run from the top: the quad's bottom edge reads the glyph's last row.
        AddQuad(call, quad.min, quad.max, {quad.atlasMin.x, quad.atlasMax.y}, {quad.atlasMax.x, quad.atlasMin.y},
                quad.color, unbounded);
    }
}

} // namespace Engine::Backend
