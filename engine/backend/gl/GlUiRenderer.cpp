#include "engine/backend/gl/GlUiRenderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/backend/gl/GlUiCover.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine::Backend {

namespace {

constexpr const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShapeOffset;
layout(location = 4) in vec2 aShapeHalfSize;
layout(location = 5) in float aCornerRadius;
uniform vec2 uScreenSize;
out vec2 vTexCoord;
out vec4 vColor;
out vec2 vShapeOffset;
flat out vec3 vShape;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vShapeOffset = aShapeOffset;
    vShape = vec3(aShapeHalfSize, aCornerRadius);
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures. Square corners come with an outline far outside the quad, so
// every pixel takes the same path (a software rasteriser pays for every branch).
constexpr const char* PictureFragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
in vec2 vShapeOffset;
flat in vec3 vShape;
out vec4 fragColor;
void main() {
    // Distance to the rounded outline; a pixel on the edge is half covered.
    vec2 q = abs(vShapeOffset) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    vec4 color = vColor * texture(uTexture, vTexCoord);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    fragColor = color;
}
)";

// Plain rounded rectangles: the same without a texture to read.
constexpr const char* RoundedSolidFragmentSource = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vShapeOffset;
flat in vec3 vShape;
out vec4 fragColor;
void main() {
    vec2 q = abs(vShapeOffset) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// Plain square-cornered rectangles, often as big as the screen: the colour and nothing else.
constexpr const char* SolidFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Glyphs: the atlas holds coverage, addressed in texels so it may grow between frames.
constexpr const char* GlyphFragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vTexCoord / vec2(textureSize(uTexture, 0))).r);
}
)";

// Frames are compared byte for byte with what was uploaded: a vertex has no padding.
static_assert(sizeof(GlUiVertex) == 10 * sizeof(float));

// Textures whose sprites are gone are freed this often (frames), not every frame.
constexpr int SweepInterval = 600;

// The vertex layout, recorded into the bound vertex array from the bound vertex buffer.
void PointVertexAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(GlUiVertex));
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlUiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlUiVertex, texCoord)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GlUiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlUiVertex, shapeOffset)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlUiVertex, shapeHalfSize)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlUiVertex, cornerRadius)));
}

} // namespace

GlUiRenderer::GlUiRenderer() : GlUiRenderer(Options{}) {}

GlUiRenderer::GlUiRenderer(Options options) : options(std::move(options)) {}

GlUiRenderer::~GlUiRenderer() = default;

bool GlUiRenderer::Initialize(std::string& error) {
    if (IsInitialized) return true;
    if (!pictureShader.Build("interface pictures", VertexSource, PictureFragmentSource, error)) return false;
    if (!solidShader.Build("interface rectangles", VertexSource, SolidFragmentSource, error)) return false;
    if (!roundedSolidShader.Build("interface shapes", VertexSource, RoundedSolidFragmentSource, error)) return false;
    if (!glyphShader.Build("interface text", VertexSource, GlyphFragmentSource, error)) return false;
    for (GlShader* program : {&pictureShader, &glyphShader}) {
        glUseProgram(program->Program());
        glUniform1i(program->Uniform("uTexture"), 0);
    }
    screenSizeUniforms[0] = solidShader.Uniform("uScreenSize");
    screenSizeUniforms[1] = pictureShader.Uniform("uScreenSize");
    screenSizeUniforms[2] = glyphShader.Uniform("uScreenSize");
    screenSizeUniforms[3] = roundedSolidShader.Uniform("uScreenSize");
    glUseProgram(0);

    vertexArray = GlName::Make(GlName::Kind::VertexArray);
    vertexBuffer = GlName::Make(GlName::Kind::Buffer);
    indexBuffer = GlName::Make(GlName::Kind::Buffer);
    glBindVertexArray(vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Get());
    PointVertexAttributes();
    glBindVertexArray(0);

    for (GlName* texture : {&atlasTexture, &boldAtlasTexture}) {
        *texture = GlName::Make(GlName::Kind::Texture);
        glBindTexture(GL_TEXTURE_2D, texture->Get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    const auto load = [](GlFont& face, const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
        if (bytes.empty()) return face.Load(path, error);
        if (face.LoadFromMemory(bytes, error)) return true;
        error = "font file " + path + ": " + error;
        return false;
    };
    std::string fontError;
    if (!load(font, options.fontPath, options.fontBytes, fontError)) {
        Log::Error("UI text is not drawn: " + fontError);
    } else if ((!options.boldFontPath.empty() || !options.boldFontBytes.empty()) &&
               !load(boldFont, options.boldFontPath, options.boldFontBytes, fontError)) {
        Log::Error("UI bold text is drawn in the regular face: " + fontError);
    }

    IsInitialized = true;
    return true;
}

void GlUiRenderer::WarmUp() {
    if (!IsInitialized) return;
    // A quad with all four corners on one point: every program draws once, in the blending a
    // frame uses, through buffers of its own so the frame's uploads are left as they are.
    GlName warmArray = GlName::Make(GlName::Kind::VertexArray);
    GlName warmVertices = GlName::Make(GlName::Kind::Buffer);
    GlName warmIndices = GlName::Make(GlName::Kind::Buffer);
    glBindVertexArray(warmArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, warmVertices.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warmIndices.Get());
    const GlUiVertex corners[4]{};
    const GLuint indices[6] = {0, 1, 2, 2, 1, 3};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    PointVertexAttributes();
    // Pictures are four channels, glyph coverage one.
    GlName picture = GlName::Make(GlName::Kind::Texture);
    GlName coverage = GlName::Make(GlName::Kind::Texture);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, coverage.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, texel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GlShader* programs[4] = {&solidShader, &pictureShader, &glyphShader, &roundedSolidShader};
    const GLuint programTextures[4] = {0, picture.Get(), coverage.Get(), 0};
    for (int p = 0; p < 4; ++p) {
        programs[p]->Use();
        glUniform2f(screenSizeUniforms[p], 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, programTextures[p]);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void GlUiRenderer::Draw(Engine::World& world, int drawableWidth, int drawableHeight) {
    if (HasCollectedItems) {
        HasCollectedItems = false;
        DrawItems(collectedItems, drawableWidth, drawableHeight);
    } else {
        DrawItems(UiDrawList::Collect(world), drawableWidth, drawableHeight);
    }
    GlShader::ReleaseCompiler();
}

bool GlUiRenderer::CoversWholeFrame(Engine::World& world, int drawableWidth, int drawableHeight) {
    collectedItems = UiDrawList::Collect(world);
    HasCollectedItems = true;
    return IsInitialized && drawableWidth > 0 && drawableHeight > 0 &&
           GlUiCover::LastCoveringItem(collectedItems, drawableWidth, drawableHeight) >= 0;
}

GlFont* GlUiRenderer::FontFor(const UiDrawItem& item) {
    if (item.IsBold && boldFont.IsLoaded()) return &boldFont;
    return font.IsLoaded() ? &font : nullptr;
}

void GlUiRenderer::BuildBatch(const std::vector<UiDrawItem>& items, size_t first) {
    batch.Clear();
    for (size_t i = first; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        if (item.kind == UiDrawItem::Kind::Image) {
            batch.AddImage(item, textures.Acquire(item.sprite, 0));
        } else if (GlFont* face = FontFor(item)) {
            layout.Layout(*face, item.runs, item.fontSize, item.rect, item.alignment);
            batch.AddText(layout, face == &boldFont ? boldAtlasTexture.Get() : atlasTexture.Get());
        }
    }
    batch.Finish();
}

bool GlUiRenderer::IsSameList(const std::vector<UiDrawItem>& a, const std::vector<UiDrawItem>& b) {
    if (a.size() != b.size()) return false;
    auto sameRect = [](const UiRect& p, const UiRect& q) { return p.min == q.min && p.max == q.max; };
    for (size_t i = 0; i < a.size(); ++i) {
        const UiDrawItem& p = a[i];
        const UiDrawItem& q = b[i];
        if (p.kind != q.kind || !sameRect(p.rect, q.rect) || p.color != q.color || p.sprite != q.sprite ||
            p.imageType != q.imageType || !sameRect(p.drawRect, q.drawRect) || !sameRect(p.uv, q.uv) ||
            p.border != q.border || p.cornerRadius != q.cornerRadius || p.runs != q.runs || p.fontSize != q.fontSize ||
            p.alignment != q.alignment || p.IsBold != q.IsBold)
            return false;
    }
    return true;
}

void GlUiRenderer::DrawItems(const std::vector<UiDrawItem>& items, int drawableWidth, int drawableHeight) {
    lastDrawCalls = 0;
    if (!IsInitialized || drawableWidth <= 0 || drawableHeight <= 0) return;

    // Nothing under an opaque panel over the whole screen shows, and the panel itself is a
    // clear: the same pixels as blending it over everything, without shading each one.
    const int cover = GlUiCover::LastCoveringItem(items, drawableWidth, drawableHeight);
    const size_t first = cover >= 0 ? static_cast<size_t>(cover) + 1 : 0;
    if (cover >= 0) {
        // As the vertex colour would carry it: eight bits a channel.
        const glm::vec4 color = glm::round(glm::clamp(items[static_cast<size_t>(cover)].color, 0.0f, 1.0f) * 255.0f) / 255.0f;
        // A clear of the buffer itself leaves the caller's clear colour alone without reading it
        // back, which would make a browser's GL wait on the GPU every frame.
        const GLfloat opaque[4] = {color.r, color.g, color.b, 1.0f};
        glDisable(GL_SCISSOR_TEST);
        glClearBufferfv(GL_COLOR, 0, opaque);
    }
    // A screen that stands still makes the same quads, glyphs and textures as last frame: only
    // building the batch changes the atlas, and the kept items hold their sprites.
    const bool isAtlasAsBuilt = font.AtlasGeneration() == batchAtlasGeneration &&
                                boldFont.AtlasGeneration() == batchBoldAtlasGeneration;
    if (!(HasBatch && isAtlasAsBuilt && first == batchFirst && IsSameList(items, batchItems))) {
        BuildBatch(items, first);
        if (font.IsAtlasFull() || boldFont.IsAtlasFull()) {
            // Sizes that came and went (a label pulsing in scale) filled an atlas: start it over
            // with only what this frame shows.
            if (font.IsAtlasFull()) font.ResetAtlas();
            if (boldFont.IsAtlasFull()) boldFont.ResetAtlas();
            BuildBatch(items, first);
            if ((font.IsAtlasFull() || boldFont.IsAtlasFull()) && !IsAtlasOverflowReported) {
                Log::Error("UI text: the glyphs of one frame do not fit the font atlas; some letters are not drawn");
                IsAtlasOverflowReported = true;
            }
        }
        batchItems = items;
        batchFirst = first;
        batchAtlasGeneration = font.AtlasGeneration();
        batchBoldAtlasGeneration = boldFont.AtlasGeneration();
        HasBatch = true;
    }
    if (++framesSinceSweep >= SweepInterval) {
        framesSinceSweep = 0;
        // Only sprites that are gone: a batch kept from an earlier frame still draws the rest.
        textures.Evict(0, std::numeric_limits<std::uint64_t>::max());
    }
    if (batch.QuadCount() == 0) return;

    UploadAtlas(font, atlasTexture.Get(), uploadedAtlasVersion, uploadedAtlasWidth, uploadedAtlasHeight);
    UploadAtlas(boldFont, boldAtlasTexture.Get(), uploadedBoldAtlasVersion, uploadedBoldAtlasWidth, uploadedBoldAtlasHeight);
    glBindVertexArray(vertexArray.Get());
    UploadGeometry();

    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends over the scene; alpha accumulates coverage so a captured frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    const auto width = static_cast<float>(drawableWidth);
    const auto height = static_cast<float>(drawableHeight);
    const GlShader* programs[4] = {&solidShader, &pictureShader, &glyphShader, &roundedSolidShader};
    for (int p = 0; p < 4; ++p) {
        glUseProgram(programs[p]->Program());
        glUniform2f(screenSizeUniforms[p], width, height);
    }
    GLuint program = 0;
    for (const GlUiBatch::DrawCall& call : batch.DrawCalls()) {
        if (call.quadCount == 0) continue;
        const GlShader& shader = call.mode == GlUiQuadMode::Glyph          ? glyphShader
                                   : call.mode == GlUiQuadMode::Picture      ? pictureShader
                                   : call.mode == GlUiQuadMode::RoundedSolid ? roundedSolidShader
                                                                             : solidShader;
        if (shader.Program() != program) {
            program = shader.Program();
            glUseProgram(program);
        }
        if (call.mode == GlUiQuadMode::Picture || call.mode == GlUiQuadMode::Glyph)
            glBindTexture(GL_TEXTURE_2D, call.texture);
        size_t firstIndex = static_cast<size_t>(call.firstQuad) * 6;
        glDrawElements(GL_TRIANGLES, call.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
        ++lastDrawCalls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

void GlUiRenderer::UploadAtlas(GlFont& source, GLuint texture, std::uint64_t& version, int& width, int& height) {
    if (!source.IsLoaded() || source.AtlasVersion() == version) return;
    int firstRow = 0;
    int endRow = 0;
    source.TakeDirtyRows(firstRow, endRow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (source.AtlasWidth() != width || source.AtlasHeight() != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.AtlasWidth(), source.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     source.AtlasPixels().data());
        width = source.AtlasWidth();
        height = source.AtlasHeight();
    } else if (firstRow < endRow) {
        // Only the rows new glyphs went into: a label growing in size must not cost the whole atlas.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, endRow - firstRow, GL_RED, GL_UNSIGNED_BYTE,
                        source.AtlasPixels().data() + static_cast<size_t>(firstRow) * static_cast<size_t>(width));
    }
    version = source.AtlasVersion();
}

void GlUiRenderer::UploadGeometry() {
    const std::vector<GlUiVertex>& vertices = batch.Vertices();
    size_t bytes = vertices.size() * sizeof(GlUiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    // Most frames the interface stands still: what the buffer holds is then drawn again as it is.
    const bool isUnchanged = vertices.size() == uploadedVertices.size() &&
                             std::memcmp(vertices.data(), uploadedVertices.data(), bytes) == 0;
    if (!isUnchanged) {
        // A fresh store each time (grown when it must) so the driver need not wait for last
        // frame's draws to finish with the old one.
        if (bytes > vertexCapacity) vertexCapacity = std::max(bytes, vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        uploadedVertices = vertices;
    }

    int quads = batch.QuadCount();
    if (quads > indexQuadCapacity) {
        indexQuadCapacity = std::max(quads, std::max(indexQuadCapacity * 2, 256));
        std::vector<GLuint> indices(static_cast<size_t>(indexQuadCapacity) * 6);
        for (int q = 0; q < indexQuadCapacity; ++q) {
            auto base = static_cast<GLuint>(q * 4);
            GLuint* quad = &indices[static_cast<size_t>(q) * 6];
            quad[0] = base;
            quad[1] = base + 1;
            quad[2] = base + 2;
            quad[3] = base;
            quad[4] = base + 2;
            quad[5] = base + 3;
        }
        // The element buffer is part of the vertex array's state, bound in Initialize.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }
}

} // namespace Engine::Backend

