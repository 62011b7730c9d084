#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/backend/Frame.h"
#include "engine/backend/gl/GlKeptPicture.h"
#include "engine/backend/gl/GlName.h"
#include "engine/backend/gl/GlSceneMeshCache.h"
#include "engine/backend/gl/GlSpriteTextureCache.h"
#include "engine/backend/gl/GlShader.h"

namespace Engine {
struct Material;
}

namespace Engine::Backend {

// The 3D pass: clears to the main camera's background (a soft vertical gradient of it), then
// draws every listed mesh renderer through that camera, lit by the first directional light and
// the ambient lights, then the live particles of every effect as camera-facing quads.
//
// Lighting is deliberately soft: wrapped diffuse so shadowed sides keep their colour, a sky /
// ground ambient, a gentle highlight from the material's shininess, and its emission on top.
// Without an ambient light a mild default stands in, so a scene with only a sun is not harsh.
//
// Objects whose bounds lie wholly outside the view are left out. Meshes with the same mesh,
// part and material are drawn together as one instanced call; the material's colour, emission
// and shininess go with each instance, so a call changes no uniform.
// Materials with alpha below 1 are drawn after the opaque ones, furthest first, blended.
// Meshes and textures are uploaded once and dropped when the game lets go of them.
//
// A board at rest looks the same frame after frame. When a frame would draw exactly what the
// last two drew (same camera, light, meshes, materials and placements, and no live
// particles), the picture kept from the last one is put back instead of drawing it again; the
// depth buffer is then only cleared (see GlKeptPicture).
//
// The background is left out when an opaque four-cornered mesh (a floor) covers the whole view.
//
// After Draw the GL state is back at its defaults (no blending, depth test or culling; no
// program, vertex array, buffer or texture bound), so the next pass starts clean.
class GlSceneRenderer : public FrameRenderer {
public:
    GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool Initialize(std::string& error) override;
    // Draws once with each mesh program, opaque and blended, and with the particle, background
    // and kept-picture programs (and the picture's copy), in the states a frame uses them in; nothing
    // reaches the picture (the stand-in triangle has no area, the background fails the depth
    // test). Leaves the bound target's depth cleared to 1.
    void WarmUp() override;
    void Draw(World& world, int drawableWidth, int drawableHeight) override;

    // The last frame's figures, for tests and the stats line.
    // On a frame put back from the kept picture, the figures are those of the frame that drew it.
    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0; // renderer parts in view, before batching
        int particles = 0;
        bool IsReused = false;
    };
    const Stats& LastFrameStats() const { return stats; }
    int CachedMeshCount() const { return meshes.Count(); }
    std::uint64_t MeshUploadCount() const { return meshes.UploadCount(); }
    int CachedTextureCount() const { return textures.Count(); }
    glm::ivec2 KeptPictureTextureSize() const { return keptPicture.TextureSize(); }

    // The mesh programs: lit per pixel; lit once per vertex, for untextured flat meshes without
    // a highlight, where that is the same light; and textured, lit per pixel. The highlight is a
    // uniform of the two lit per pixel.
    static constexpr int SmoothProgram = 0;
    static constexpr int FlatProgram = 1;
    static constexpr int TexturedProgram = 2;
    static constexpr int MeshProgramCount = 3;

    // The colour cleared to when the camera sets none.
    static constexpr glm::vec4 DefaultBackground{0.62f, 0.78f, 0.93f, 1.0f};

private:
    struct MeshUniforms {
        GLint viewProjection, halfway, lightDirection, lightColor, skyAmbient, groundAmbient;
        GLint texture;
    };
    // All built by Initialize, before anything is drawn, so the driver's compiler is only
    // needed once and can be let go before the first draw.
    struct MeshProgram {
        GlShader shader;
        MeshUniforms uniforms{};
        bool IsBroken = false;
        std::uint64_t uniformsFrame = 0; // the frame whose light and camera it holds
    };
    // The light and camera every mesh program of a frame reads.
    struct FrameUniforms {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 halfway{0.0f}, toLight{0.0f}, lightColor{0.0f}, sky{0.0f}, ground{0.0f};
    };
    // One placement of a mesh, and the material values it is drawn in.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
        glm::vec4 color;
        glm::vec4 emissionShininess; // the emission, and the shininess (0 for a matte material)
    };
    struct DrawItem {
        const GlSceneMesh* mesh;
        const Material* material;
        GLuint texture;
        int program; // SmoothProgram, FlatProgram or TexturedProgram
        std::uint32_t firstIndex;
        GLsizei indexCount;
        bool IsMirrored;
        float depth; // along the view direction, for the blended pass
        float farDepth; // of the far side of the bounds
        float batchDepth; // the nearest far side of the instanced call the item goes out in
        Instance instance;
    };
    struct ParticleVertex {
        glm::vec4 positionSize;
        glm::vec4 color;
    };

    // Everything the lit meshes of a frame depend on besides the draw items themselves.
    struct FrameKey {
        glm::mat4 viewProjection{1.0f};
        glm::vec4 background{0.0f};
        glm::vec3 eye{0.0f}, toLight{0.0f}, lightColor{0.0f}, ambient{0.0f};
        int width = 0, height = 0;
        bool HasCamera = false;
        std::uint64_t meshUploads = 0, textureUploads = 0;
        bool operator==(const FrameKey&) const = default;
    };
    // What one draw item puts on screen, material values included: a material changed in place
    // changes the picture.
    struct ItemKey {
        const GlSceneMesh* mesh;
        GLuint texture;
        int program;
        std::uint32_t firstIndex;
        GLsizei indexCount;
        bool IsMirrored;
        glm::vec4 color;
        glm::vec3 emission;
        float shininess;
        bool operator==(const ItemKey&) const = default;
    };

    // The stages of a frame: collect what it would draw (and the key that says whether that is
    // what the last one drew), then either put the kept picture back or draw it.
    FrameKey CollectFrame(World& world, int drawableWidth, int drawableHeight, glm::mat4& view);
    static void CollectLights(World& world, FrameKey& key);
    void Collect(World& world, const glm::mat4& view, const glm::mat4& viewProjection);
    void DrawFrame(const FrameKey& key, const glm::mat4& view);
    void CollectParticles(World& world);
    // Whether the two front-facing triangles of a four-cornered mesh cover the whole view,
    // nearer than the far plane.
    static bool CoversView(const Mesh& mesh, const glm::mat4& modelViewProjection, bool isMirrored);
    // Whether this frame collected what the last one did, item for item in the order found;
    // keeps this frame's keys for the next.
    bool IsSameAsLastFrame(const FrameKey& key);
    // Opaque items by shader, mesh and material, in calls that end nearest the camera first;
    // blended ones furthest first.
    void SortItems();
    // Orders the opaque calls so the ones that end nearest the camera go first.
    void OrderOpaqueCalls();
    static bool IsSameCall(const DrawItem& a, const DrawItem& b);
    void DrawBackground(const glm::vec4& color);
    void DrawOpaque();
    void DrawBlended();
    void DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection);
    bool BuildMeshProgram(int kind, std::string& error);
    // The program, in use and holding this frame's uniforms; null when it did not build.
    const MeshProgram* UseMeshProgram(int kind);
    void PointInstances(size_t firstInstance);
    void UploadInstances();
    void RestoreState();

    bool IsReady = false;
    GlShader particleShader;
    GlShader backgroundShader;
    GlSceneMeshCache meshes;
    GlSpriteTextureCache textures{GL_REPEAT, "Texture"};
    GlName instanceBuffer;
    GLsizeiptr instanceCapacity = 0;
    GlName particleArray;
    GlName particleCornerBuffer;
    GlName particleBuffer;
    GLsizeiptr particleCapacity = 0;
    GlName backgroundArray;
    GlName whiteTexture;
    std::uint64_t frame = 0;

    MeshProgram meshPrograms[MeshProgramCount];
    FrameUniforms frameUniforms;
    struct ParticleUniforms {
        GLint viewProjection, cameraRight, cameraUp;
    } particleUniforms{};
    struct BackgroundUniforms {
        GLint top, bottom;
    } backgroundUniforms{};

    // Kept between frames so a steady scene draws without allocating.
    std::vector<DrawItem> opaqueItems;
    std::vector<DrawItem> blendedItems;
    std::vector<Instance> instances;
    std::vector<ParticleVertex> particleVertices;
    Stats stats;

    // The last frame's keys, and the picture kept of a frame that matched the one before it.
    FrameKey lastKey;
    std::vector<ItemKey> itemKeys;
    std::vector<ItemKey> lastItemKeys;
    std::vector<Instance> lastInstances;
    GlKeptPicture keptPicture;
    // An opaque quad (a floor) fills the whole view this frame, so the background cannot show.
    bool IsBackgroundHidden = false;
    Stats keptStats;
};

} // namespace Engine::Backend
