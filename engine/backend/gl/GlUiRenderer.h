#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/Frame.h"
#include "engine/backend/gl/GlFont.h"
#include "engine/backend/gl/GlFontLayout.h"
#include "engine/backend/gl/GlUiBatch.h"
#include "engine/backend/gl/GlShader.h"
#include "engine/backend/gl/GlSpriteTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::Backend {

// Draws every canvas of the world on top of the 3D pass: plain and rounded rectangles,
// sprites and nine-slice panels, and text from a TrueType font, blended over what is already in
// the framebuffer, in the UI's pixel space (origin bottom-left). The whole interface goes out in
// one vertex upload and as few draw calls as its pictures and its layering allow. Without its font the
// interface still draws, only its text is missing (reported once).
class GlUiRenderer : public FrameRenderer {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Options {
        std::string fontPath = DefaultFontPath;
        // Bold labels fall back to the regular face when this one cannot be read.
        std::string boldFontPath = DefaultBoldFontPath;
        // The faces' bytes, for a platform without files (the browser fetches them): used
        // instead of the paths when given, the paths then only naming them in messages.
        std::vector<std::uint8_t> fontBytes;
        std::vector<std::uint8_t> boldFontBytes;
    };

    GlUiRenderer();
    explicit GlUiRenderer(Options options);
    // Frees its GL objects: destroy it while the context it was initialised in is current.
    ~GlUiRenderer() override;
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Initialize(std::string& error) override;
    // Draws once with each program, touching no pixel (see FrameRenderer::WarmUp).
    void WarmUp() override;
    void Draw(Engine::World& world, int drawableWidth, int drawableHeight) override;
    // Collects the frame's items (kept for the Draw that follows) and says whether an opaque
    // panel hides the whole screen.
    bool CoversWholeFrame(Engine::World& world, int drawableWidth, int drawableHeight) override;
    // Draws an already collected list (what Draw does after collecting the world's canvases).
    void DrawItems(const std::vector<UiDrawItem>& items, int drawableWidth, int drawableHeight);

    bool HasFont() const { return font.IsLoaded(); }
    bool HasBoldFont() const { return boldFont.IsLoaded(); }
    GlFont& Font() { return font; }
    // What the last frame cost: draw calls issued and quads drawn.
    int LastDrawCallCount() const { return lastDrawCalls; }
    int LastQuadCount() const { return batch.QuadCount(); }
    const GlSpriteTextureCache& Textures() const { return textures; }

private:
    // The quads of items[first..].
    void BuildBatch(const std::vector<UiDrawItem>& items, size_t first);
    // Whether two frames' items would make the same quads.
    // The items collected by CoversWholeFrame for this frame's Draw.
    std::vector<UiDrawItem> collectedItems;
    bool HasCollectedItems = false;
    static bool IsSameList(const std::vector<UiDrawItem>& a, const std::vector<UiDrawItem>& b);
    // The face a label is drawn in and the texture unit its atlas is bound to.
    GlFont* FontFor(const UiDrawItem& item);
    void UploadAtlas(GlFont& source, GLuint texture, std::uint64_t& version, int& width, int& height);
    void UploadGeometry();

    Options options;
    GlFont font;
    GlFont boldFont;
    GlFontLayout layout;
    GlUiBatch batch;
    GlShader solidShader;
    GlShader roundedSolidShader;
    GlShader pictureShader;
    GlShader glyphShader;
    GlSpriteTextureCache textures{GL_CLAMP_TO_EDGE, "UI sprite"};

    bool IsInitialized = false;
    GlName vertexArray;
    GlName vertexBuffer;
    GlName indexBuffer;
    GlName atlasTexture;
    GlName boldAtlasTexture;
    // uScreenSize of the solid, picture, glyph and rounded solid programs.
    GLint screenSizeUniforms[4] = {-1, -1, -1, -1};
    size_t vertexCapacity = 0; // bytes
    std::vector<GlUiVertex> uploadedVertices; // what the vertex buffer holds
    int indexQuadCapacity = 0;
    std::uint64_t uploadedAtlasVersion = 0;
    int uploadedAtlasWidth = 0;
    int uploadedAtlasHeight = 0;
    std::uint64_t uploadedBoldAtlasVersion = 0;
    int uploadedBoldAtlasWidth = 0;
    int uploadedBoldAtlasHeight = 0;
    int lastDrawCalls = 0;
    // The items the batch was last built from (holding their sprites, so none is replaced at
    // the same address meanwhile): a screen that stands still is not laid out again.
    std::vector<UiDrawItem> batchItems;
    size_t batchFirst = 0;
    std::uint64_t batchAtlasGeneration = 0;
    std::uint64_t batchBoldAtlasGeneration = 0;
    bool HasBatch = false;
    int framesSinceSweep = 0;
    bool IsAtlasOverflowReported = false;
};

} // namespace Engine::Backend
