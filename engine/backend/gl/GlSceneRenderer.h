#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/backend/Frame.h"
#include "engine/backend/gl/GlSceneMeshCache.h"
#include "engine/backend/gl/GlSceneTextureCache.h"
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
// part and material are drawn together as one instanced call.
// Materials with alpha below 1 are drawn after the opaque ones, furthest first, blended.
// Meshes and textures are uploaded once and dropped when the game lets go of them.
//
// After Draw the GL state is back at its defaults (no blending, depth test or culling; no
// program, vertex array, buffer or texture bound), so the next pass starts clean.
class GlSceneRenderer : public FrameRenderer {
public:
    GlSceneRenderer();
    ~GlSceneRenderer() override;
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool Initialize(std::string& error) override;
    void Draw(World& world, int drawableWidth, int drawableHeight) override;

    // The last frame's figures, for tests and the stats line.
    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0; // renderer parts in view, before batching
        int particles = 0;
    };
    const Stats& LastFrameStats() const { return stats; }
    int CachedMeshCount() const { return meshes.Count(); }
    std::uint64_t MeshUploadCount() const { return meshes.UploadCount(); }
    int CachedTextureCount() const { return textures.Count(); }

    // Mesh shader variants: bits of what a material needs beyond plain lit colour.
    static constexpr int TexturedVariant = 1;
    static constexpr int ShinyVariant = 2;
    // Lit once per vertex: for flat meshes without a highlight, where that is the same light.
    static constexpr int FlatVariant = 4;
    static constexpr int MeshVariantCount = 8;

    // The colour cleared to when the camera sets none.
    static constexpr glm::vec4 DefaultBackground{0.62f, 0.78f, 0.93f, 1.0f};

private:
    struct MeshUniforms {
        GLint viewProjection, cameraPosition, lightDirection, lightColor, skyAmbient, groundAmbient;
        GLint color, shininess, emission, texture;
    };
    struct MeshProgram {
        GlShader shader;
        MeshUniforms uniforms{};
    };
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
    };
    struct DrawItem {
        const GlSceneMesh* mesh;
        const Material* material;
        GLuint texture;
        int variant;
        std::uint32_t firstIndex;
        GLsizei indexCount;
        bool isMirrored;
        float depth; // along the view direction, for the blended pass
        float farDepth; // of the far side of the bounds
        float batchDepth; // the nearest far side of the instanced call the item goes out in
        Instance instance;
    };
    struct ParticleVertex {
        glm::vec4 positionSize;
        glm::vec4 color;
    };

    void Collect(World& world, const glm::mat4& view, const glm::mat4& viewProjection);
    // Orders the opaque calls so the ones that end nearest the camera go first.
    void OrderOpaqueCalls();
    static bool IsSameCall(const DrawItem& a, const DrawItem& b);
    void DrawBackground(const glm::vec4& color);
    void DrawOpaque();
    void DrawBlended();
    void DrawParticles(World& world, const glm::mat4& view, const glm::mat4& viewProjection);
    void BindMaterial(const MeshUniforms& uniforms, const Material& material, GLuint texture);
    void PointInstances(size_t firstInstance);
    void UploadInstances();
    void RestoreState();

    bool isReady = false;
    GlShader particleShader;
    GlShader backgroundShader;
    GlSceneMeshCache meshes;
    GlSceneTextureCache textures;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint particleArray = 0;
    GLuint particleCornerBuffer = 0;
    GLuint particleBuffer = 0;
    GLsizeiptr particleCapacity = 0;
    GLuint backgroundArray = 0;
    GLuint whiteTexture = 0;
    std::uint64_t frame = 0;

    MeshProgram meshPrograms[MeshVariantCount];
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
};

} // namespace Engine::Backend
