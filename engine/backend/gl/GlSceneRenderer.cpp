// The 3D pass. Sections (grep "[SECTION]"):
//   shader sources, set-up, a frame, collecting, sorting and instances, drawing.
#include "engine/backend/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"

namespace Engine::Backend {

namespace {

// [SECTION] Shader sources and small helpers

// Locations 3..6 hold the model matrix, 7..9 the normal matrix, 10 the material's colour and 11
// its emission and shininess.
constexpr GLuint FirstInstanceAttribute = 3;
constexpr GLuint InstanceAttributeCount = 9;
// A mesh not drawn for this long gives its buffers back (about ten seconds at 60 frames).
constexpr std::uint64_t IdleFramesBeforeEviction = 600;

// The mesh shaders come in three programs (see SmoothProgram): lit per pixel, lit once per
// corner for flat meshes without a highlight, and textured (lit per pixel). Whether a material
// is shiny is not a program of its own: each program the software driver builds holds most of a
// megabyte for the rest of the run. A texture stays a program of its own, since the coordinates
// it needs cost every triangle of every untextured mesh a value to interpolate.
// The material's values come with each instance, not as uniforms: the software driver spends
// about as long taking a changed uniform as drawing a hundred triangles.
// The version line and the program's defines go in front of these.
const char* const MeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
// The emission, and the shininess (at most 0 for a matte material).
layout(location = 11) in vec4 aEmissionShininess;
uniform mat4 uViewProjection;
flat out vec4 vColor;
flat out vec4 vEmissionShininess;
#if FLAT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vLight;
#else
out vec3 vNormal;
#endif
#if TEXTURED
out vec2 vUv;
#endif
// Kept to the transform: the software rasteriser we are measured on shades vertices on one
// thread but pixels on all of them, so the lighting lives in the fragment stage. Flat meshes
// are the exception: their light is the same at every pixel, so it is worked out at the corners
// and the pixels only pass it on (a floor covering the screen is then nearly free).
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vColor = aColor;
    vEmissionShininess = aEmissionShininess;
#if FLAT
    vec3 n = normalize(aNormalMatrix * aNormal);
    float wrapped = dot(n, uLightDirection) * 0.5 + 0.5;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vLight = ambient + uLightColor * (wrapped * wrapped * 0.75);
#else
    vNormal = aNormalMatrix * aNormal;
#endif
#if TEXTURED
    // Texture rows are stored top first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const MeshFragmentBody = R"(
precision highp float;
#if FLAT
in vec3 vLight;
#else
in vec3 vNormal;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// Halfway between the light and the eye, taken as far off: the board fills a narrow view,
// so the way to the eye hardly changes across it.
uniform vec3 uHalfway;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
flat in vec4 vColor;
flat in vec4 vEmissionShininess;
out vec4 fragColor;
void main() {
    vec4 albedo = vColor;
#if TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
#if FLAT
    vec3 lit = albedo.rgb * vLight;
#else
    vec3 n = normalize(vNormal);
    float facing = dot(n, uLightDirection);
    // Wrapped diffuse: the terminator moves round to the back, so nothing turns pitch dark.
    float wrapped = facing * 0.5 + 0.5;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = albedo.rgb * (ambient + uLightColor * (wrapped * wrapped * 0.75));
    // Schlick's stand-in for pow(x, shininess): one division instead of a logarithm and an
    // exponential per pixel, and the same soft spot.
    // A matte material runs the same sum, weighted by nothing, with an exponent that keeps it
    // from dividing nought by nought.
    float shininess = vEmissionShininess.w > 0.0 ? vEmissionShininess.w : 1.0;
    float weight = vEmissionShininess.w > 0.0 ? 0.25 : 0.0;
    float x = max(dot(n, uHalfway), 0.0);
    float highlight = x / (shininess - shininess * x + x) * smoothstep(0.0, 0.25, facing);
    lit += uLightColor * (highlight * weight);
#endif
    fragColor = vec4(lit + vEmissionShininess.xyz, albedo.a);
}
)";

const char* const ParticleVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const ParticleFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    // A square with softened corners and edges, so small flakes do not shimmer.
    vec2 d = abs(vCorner) * 2.0;
    float edge = length(max(d - vec2(0.55), vec2(0.0))) / 0.45;
    float alpha = vColor.a * (1.0 - smoothstep(0.75, 1.0, edge));
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

const char* const BackgroundVertexSource = R"(#version 300 es
out float vHeight;
void main() {
    // One triangle that covers the screen, on the far plane: drawn after the opaque meshes, it
    // only fills what they left empty.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y * 0.5;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const BackgroundFragmentSource = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); }
)";

const Material& DefaultMaterial() {
    static const Material material{"Default", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), nullptr, 0.0f, glm::vec3(0.0f)};
    return material;
}

bool IsBlended(const Material& material) { return material.color.a < 0.999f; }

std::string MeshSource(int kind, const char* body) {
    std::string source = "#version 300 es\n";
    source += kind == GlSceneRenderer::FlatProgram ? "#define FLAT 1\n" : "#define FLAT 0\n";
    source += kind == GlSceneRenderer::TexturedProgram ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
    return source + body;
}

const char* MeshProgramName(int kind) {
    switch (kind) {
    case GlSceneRenderer::FlatProgram: return "scene flat mesh";
    case GlSceneRenderer::TexturedProgram: return "scene textured mesh";
    default: return "scene mesh";
    }
}

// Fills the bound array buffer with `bytes` of `data`. Its store is only made anew when it has
// to grow: a fresh one every frame costs the software rasteriser an allocation and page faults
// each time.
void UploadGrowing(GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

} // namespace

// [SECTION] Set-up: programs and buffers

GlSceneRenderer::GlSceneRenderer() : meshes(FirstInstanceAttribute, InstanceAttributeCount) {}

bool GlSceneRenderer::Initialize(std::string& error) {
    IsReady = false;
    for (MeshProgram& program : meshPrograms) {
        program.IsBroken = false;
        program.uniformsFrame = 0;
    }
    // Every program is built here, before the first draw: a driver that cannot take the mesh
    // shaders says so at start-up, and its compiler can be let go before drawing needs memory
    // of its own. Without the flat or the textured program, the meshes that need it are left
    // out and the rest drawn.
    if (!BuildMeshProgram(SmoothProgram, error)) return false;
    for (int kind : {FlatProgram, TexturedProgram}) {
        std::string programError;
        if (BuildMeshProgram(kind, programError)) continue;
        meshPrograms[kind].IsBroken = true;
        Log::Error("scene: " + programError + "; meshes that need it are left out");
    }
    if (!particleShader.Build("scene particles", ParticleVertexSource, ParticleFragmentSource, error)) return false;
    if (!backgroundShader.Build("scene background", BackgroundVertexSource, BackgroundFragmentSource, error))
        return false;
    if (!keptPicture.Initialize(error)) return false;

    particleUniforms = {particleShader.Uniform("uViewProjection"), particleShader.Uniform("uCameraRight"),
                        particleShader.Uniform("uCameraUp")};
    backgroundUniforms = {backgroundShader.Uniform("uTop"), backgroundShader.Uniform("uBottom")};

    if (!instanceBuffer) instanceBuffer = GlName::Make(GlName::Kind::Buffer);

    if (!particleArray) {
        particleArray = GlName::Make(GlName::Kind::VertexArray);
        glBindVertexArray(particleArray.Get());
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        particleCornerBuffer = GlName::Make(GlName::Kind::Buffer);
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer.Get());
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        particleBuffer = GlName::Make(GlName::Kind::Buffer);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.Get());
        const GLsizei stride = sizeof(ParticleVertex);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (!backgroundArray) backgroundArray = GlName::Make(GlName::Kind::VertexArray);
    if (!whiteTexture) {
        const unsigned char white[4] = {255, 255, 255, 255};
        whiteTexture = GlName::Make(GlName::Kind::Texture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "scene renderer: GL error " + std::to_string(status) + " while setting up buffers";
        return false;
    }
    IsReady = true;
    return true;
}

bool GlSceneRenderer::BuildMeshProgram(int kind, std::string& error) {
    MeshProgram& program = meshPrograms[kind];
    if (!program.shader.Build(MeshProgramName(kind), MeshSource(kind, MeshVertexBody).c_str(),
                              MeshSource(kind, MeshFragmentBody).c_str(), error))
        return false;
    const GlShader& shader = program.shader;
    program.uniforms = {shader.Uniform("uViewProjection"), shader.Uniform("uHalfway"),
                        shader.Uniform("uLightDirection"), shader.Uniform("uLightColor"),
                        shader.Uniform("uSkyAmbient"),     shader.Uniform("uGroundAmbient"),
                        shader.Uniform("uTexture")};
    program.shader.Use();
    glUniform1i(program.uniforms.texture, 0);
    glUseProgram(0);
    program.uniformsFrame = 0;
    return true;
}

const GlSceneRenderer::MeshProgram* GlSceneRenderer::UseMeshProgram(int kind) {
    MeshProgram& program = meshPrograms[kind];
    if (program.IsBroken || !program.shader.IsReady()) return nullptr;
    program.shader.Use();
    if (program.uniformsFrame != frame) {
        const MeshUniforms& u = program.uniforms;
        const FrameUniforms& f = frameUniforms;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(u.halfway, 1, glm::value_ptr(f.halfway));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(f.toLight));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(f.lightColor));
        glUniform3fv(u.skyAmbient, 1, glm::value_ptr(f.sky));
        glUniform3fv(u.groundAmbient, 1, glm::value_ptr(f.ground));
        program.uniformsFrame = frame;
    }
    return &program;
}

void GlSceneRenderer::WarmUp() {
    if (!IsReady) return;
    ++frame;
    glDisable(GL_SCISSOR_TEST);
    // One triangle drawn through a real mesh's vertex layout, so the driver prepares the same
    // vertex fetch a frame uses; a zero instance transform collapses it to nothing.
    auto stand = std::make_shared<Mesh>();
    stand->positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    stand->normals.assign(3, {0.0f, 0.0f, 1.0f});
    stand->uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    stand->indices = {0, 1, 2};
    stand->RecalculateBounds();
    const MeshPtr standMesh = stand;
    const GlSceneMesh* gpuMesh = meshes.Acquire(standMesh, frame);
    const Instance nothing{glm::mat4(0.0f), glm::mat3(0.0f), glm::vec4(0.0f), glm::vec4(0.0f)};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    UploadGrowing(instanceCapacity, &nothing, sizeof(nothing));
    frameUniforms = FrameUniforms{};
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (gpuMesh) {
        glBindVertexArray(gpuMesh->vertexArray.Get());
        PointInstances(0);
        for (int kind = 0; kind < MeshProgramCount; ++kind) {
            const MeshProgram* program = UseMeshProgram(kind);
            if (!program) continue;
            glBindTexture(GL_TEXTURE_2D, whiteTexture.Get());
            for (bool isBlended : {false, true}) {
                if (isBlended) glEnable(GL_BLEND); else glDisable(GL_BLEND);
                glDepthMask(isBlended ? GL_FALSE : GL_TRUE);
                glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
            }
        }
    }
    // Particles: a zero projection puts every corner at the origin of nothing.
    const ParticleVertex noParticle{glm::vec4(0.0f), glm::vec4(0.0f)};
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.Get());
    UploadGrowing(particleCapacity, &noParticle, sizeof(noParticle));
    particleShader.Use();
    const glm::mat4 zero(0.0f);
    glUniformMatrix4fv(particleUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(zero));
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleArray.Get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
    // The background lies on the far plane: against a depth cleared to the near plane it
    // covers nothing.
    glDepthMask(GL_TRUE);
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    DrawBackground(DefaultBackground);
    glClear(GL_DEPTH_BUFFER_BIT);
    GLint boundDraw = 0;
    GLint boundRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
    keptPicture.WarmUp(static_cast<GLuint>(boundDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(boundDraw));
    stats = Stats{};
    RestoreState();
    GlShader::ReleaseCompiler();
}

// [SECTION] A frame: collect, compare with the last, then draw or put the kept picture back

void GlSceneRenderer::Draw(World& world, int drawableWidth, int drawableHeight) {
    stats = Stats{};
    if (!IsReady || drawableWidth <= 0 || drawableHeight <= 0) return;
    ++frame;
    // Drawn into whatever target the caller has bound: the window's, or a test's offscreen one.
    GLint boundDraw = 0;
    GLint boundRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
    const auto target = static_cast<GLuint>(boundDraw);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);

    glm::mat4 view(1.0f);
    const FrameKey key = CollectFrame(world, drawableWidth, drawableHeight, view);
    // Particles move every frame they live, so a frame with any is never kept.
    const bool isStill = IsSameAsLastFrame(key) && particleVertices.empty();
    if (isStill && keptPicture.IsKept(drawableWidth, drawableHeight)) {
        keptPicture.PutBack(target);
        stats = keptStats;
        stats.IsReused = true;
    } else {
        keptPicture.Forget();
        DrawFrame(key, view);
        // The second frame alike is kept: a scene that changes every frame is never copied.
        if (isStill) {
            keptPicture.Keep(target, drawableWidth, drawableHeight);
            keptStats = stats;
        }
    }

    meshes.Evict(frame, IdleFramesBeforeEviction);
    textures.Evict(frame, IdleFramesBeforeEviction);
    RestoreState();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Programs built for this frame are linked by now.
    GlShader::ReleaseCompiler();
}

GlSceneRenderer::FrameKey GlSceneRenderer::CollectFrame(World& world, int drawableWidth, int drawableHeight,
                                                         glm::mat4& view) {
    Camera* camera = Camera::Main(world);
    FrameKey key;
    key.width = drawableWidth;
    key.height = drawableHeight;
    key.background = camera && camera->backgroundColor ? *camera->backgroundColor : DefaultBackground;
    key.HasCamera = camera != nullptr;
    opaqueItems.clear();
    blendedItems.clear();
    particleVertices.clear();
    if (camera) {
        view = camera->ViewMatrix();
        glm::mat4 projection = camera->ProjectionMatrix();
        // The lens is the camera's; the shape is the drawable's, which may run ahead of the
        // world's idea of the screen size for a frame while the window is resized.
        float aspect = static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight);
        projection[0][0] = projection[1][1] / aspect;
        key.viewProjection = projection * view;
        key.eye = camera->GetGameObject().Position();
        CollectLights(world, key);
        Collect(world, view, key.viewProjection);
        CollectParticles(world);
    }
    key.meshUploads = meshes.UploadCount();
    key.textureUploads = textures.UploadCount();
    return key;
}

void GlSceneRenderer::CollectLights(World& world, FrameKey& key) {
    // The sun: the first directional light; ambient: the sum of the ambient lights.
    glm::vec3 toLight(0.0f, 1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    glm::vec3 ambient(0.0f);
    bool hasAmbient = false;
    bool hasSun = false;
    if (RenderRegistry* registry = world.FindService<RenderRegistry>()) {
        for (const Ref<Light>& ref : registry->Lights()) {
            Light* light = ref.Get();
            if (!light || !light->IsActiveAndEnabled()) continue;
            if (light->kind == LightKind::Ambient) {
                ambient += light->Radiance();
                hasAmbient = true;
            } else if (!hasSun) {
                toLight = -light->Direction();
                lightColor = light->Radiance();
                hasSun = true;
            }
        }
    }
    if (!hasAmbient) ambient = glm::vec3(0.36f, 0.38f, 0.42f);
    key.toLight = toLight;
    key.lightColor = lightColor;
    key.ambient = ambient;
}

void GlSceneRenderer::DrawFrame(const FrameKey& key, const glm::mat4& view) {
    if (!key.HasCamera) {
        DrawBackground(key.background);
        return;
    }
    // Sorted only for drawing: a frame put back never needs the order.
    SortItems();
    instances.clear();
    for (const DrawItem& item : opaqueItems) instances.push_back(item.instance);
    for (const DrawItem& item : blendedItems) instances.push_back(item.instance);
    UploadInstances();
    // The eye as seen from the middle of the view.
    const glm::vec4 middle = glm::inverse(key.viewProjection) * glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
    glm::vec3 toEye = key.eye - glm::vec3(middle) / middle.w;
    toEye = glm::length(toEye) > 0.0f ? glm::normalize(toEye) : key.toLight;
    const glm::vec3 towards = toEye + key.toLight;
    const glm::vec3 halfway = glm::length(towards) > 1e-6f ? glm::normalize(towards) : toEye;
    // Surfaces facing up see the sky; those facing down get the bounce off the ground.
    frameUniforms = {key.viewProjection, halfway, key.toLight, key.lightColor, key.ambient * 1.1f, key.ambient * 0.7f};
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawOpaque();
    // A floor under the whole view leaves the background nothing to fill, and the software
    // rasteriser would still test every pixel of it against the depth.
    if (!IsBackgroundHidden) DrawBackground(key.background);
    DrawBlended();
    DrawParticles(view, key.viewProjection);
}

bool GlSceneRenderer::IsSameAsLastFrame(const FrameKey& key) {
    itemKeys.clear();
    for (const std::vector<DrawItem>* items : {&opaqueItems, &blendedItems})
        for (const DrawItem& item : *items)
            itemKeys.push_back({item.mesh, item.texture, item.program, item.firstIndex, item.indexCount,
                                item.IsMirrored, item.material->color, item.material->emission,
                                item.material->shininess});
    instances.clear();
    for (const DrawItem& item : opaqueItems) instances.push_back(item.instance);
    for (const DrawItem& item : blendedItems) instances.push_back(item.instance);
    // Compared bit for bit: a placement that moved by any amount is drawn again.
    const bool isSame = key == lastKey && itemKeys == lastItemKeys && instances.size() == lastInstances.size() &&
                        std::memcmp(instances.data(), lastInstances.data(), instances.size() * sizeof(Instance)) == 0;
    lastKey = key;
    std::swap(itemKeys, lastItemKeys);
    lastInstances = instances;
    return isSame;
}

// [SECTION] Collecting: the meshes in view, the live particles

bool GlSceneRenderer::CoversView(const Mesh& mesh, const glm::mat4& modelViewProjection, bool isMirrored) {
    if (mesh.positions.size() != 4 || mesh.indices.size() != 6) return false;
    for (std::uint32_t index : mesh.indices)
        if (index >= 4) return false;
    glm::vec2 corners[4];
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec4 clip = modelViewProjection * glm::vec4(mesh.positions[i], 1.0f);
        // Every corner in front of the eye and short of the far plane: nothing of it is cut.
        if (clip.w <= 1e-6f || clip.z > clip.w || clip.z < -clip.w) return false;
        corners[i] = glm::vec2(clip) / clip.w;
    }
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    // Round the two triangles' outline: only a convex one holds the screen once it holds its
    // corners.
    std::vector<std::uint32_t> shared, own[2];
    for (size_t i = 0; i < 3; ++i) {
        const std::uint32_t v = mesh.indices[i];
        (std::find(mesh.indices.begin() + 3, mesh.indices.end(), v) != mesh.indices.end() ? shared : own[0]).push_back(v);
    }
    for (size_t i = 3; i < 6; ++i)
        if (std::find(shared.begin(), shared.end(), mesh.indices[i]) == shared.end()) own[1].push_back(mesh.indices[i]);
    if (shared.size() != 2 || own[0].size() != 1 || own[1].size() != 1) return false;
    const std::uint32_t ring[4] = {own[0][0], shared[0], own[1][0], shared[1]};
    float turn = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float s = side(corners[ring[i]], corners[ring[(i + 1) % 4]], corners[ring[(i + 2) % 4]]);
        if (s == 0.0f || (turn != 0.0f && (s > 0.0f) != (turn > 0.0f))) return false;
        turn = s;
    }
    const glm::vec2 screen[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    bool isCovered[4] = {false, false, false, false};
    for (size_t t = 0; t < 6; t += 3) {
        const glm::vec2 a = corners[mesh.indices[t]], b = corners[mesh.indices[t + 1]], c = corners[mesh.indices[t + 2]];
        const float area = side(a, b, c);
        // Culled unless it faces the camera (counter-clockwise on screen, or clockwise when mirrored).
        if (area == 0.0f || (area > 0.0f) == isMirrored) continue;
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k)
            if (sign * side(a, b, screen[k]) >= 0.0f && sign * side(b, c, screen[k]) >= 0.0f &&
                sign * side(c, a, screen[k]) >= 0.0f)
                isCovered[k] = true;
    }
    return isCovered[0] && isCovered[1] && isCovered[2] && isCovered[3];
}

void GlSceneRenderer::Collect(World& world, const glm::mat4& view, const glm::mat4& viewProjection) {
    opaqueItems.clear();
    blendedItems.clear();
    IsBackgroundHidden = false;
    RenderRegistry* registry = world.FindService<RenderRegistry>();
    if (!registry) return;
    const bool isViewMirrored = glm::determinant(glm::mat3(view)) < 0.0f;
    // The six sides of the view, as planes whose positive side is inside (rows of the matrix
    // added and subtracted), each scaled to a unit normal so distances are in world units.
    glm::vec4 planes[6];
    const glm::mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = m[3] + m[axis];
        planes[axis * 2 + 1] = m[3] - m[axis];
    }
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    for (const Ref<MeshRenderer>& ref : registry->MeshRenderers()) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer || !renderer->IsVisible || !renderer->IsActiveAndEnabled()) continue;
        const GlSceneMesh* gpuMesh = meshes.Acquire(renderer->mesh, frame);
        if (!gpuMesh) continue;
        const Mesh& mesh = *renderer->mesh;
        const glm::mat4& model = renderer->GetGameObject().LocalToWorld();
        glm::mat3 linear(model);

        // Out of view: left to the camera's sides. The mesh stays marked as used above, so an
        // object passing off screen for a while is not uploaded again when it comes back.
        glm::vec3 centre(model * glm::vec4(mesh.BoundsCenter(), 1.0f));
        float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        float radius = 0.5f * glm::length(mesh.BoundsSize()) * scale;
        bool isOutside = false;
        for (const glm::vec4& plane : planes)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) isOutside = true;
        if (isOutside) continue;

        float determinant = glm::determinant(linear);
        // An object squashed flat (a scale of 0 on some axis, as at the start of a pop-in) has
        // no inverse; its own matrix still points its normals roughly right.
        glm::mat3 normalMatrix = std::abs(determinant) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        Instance instance{model, normalMatrix, glm::vec4(0.0f), glm::vec4(0.0f)};
        // The camera's view mirrors (it looks along +z with +x still to the right), so front
        // faces reach the screen clockwise unless the object mirrors as well.
        bool isMirrored = (determinant < 0.0f) != isViewMirrored;
        float depth = -(view * model[3]).z;

        const int slots = renderer->MaterialCount();
        const size_t parts = mesh.subMeshes.empty() ? 1 : mesh.subMeshes.size();
        for (size_t part = 0; part < parts; ++part) {
            std::uint32_t first = 0;
            auto count = static_cast<std::uint32_t>(gpuMesh->indexCount);
            if (!mesh.subMeshes.empty()) {
                const Mesh::SubMesh& sub = mesh.subMeshes[part];
                // A part reaching past the index list is cut to what there is.
                first = std::min(sub.firstIndex, count);
                count = std::min(sub.indexCount, count - first);
            }
            if (count == 0) continue;
            // A part without a slot of its own, or an empty slot, gets the plain default look.
            const Material* material = &DefaultMaterial();
            if (static_cast<int>(part) < slots) {
                // Held by the renderer's list for the rest of this frame.
                if (const Material* own = renderer->GetMaterial(static_cast<int>(part)).get()) material = own;
            }
            GLuint texture = textures.Acquire(material->texture, frame);
            // A highlight moves across a flat face with the eye, so it is never lit per vertex.
            const int program = texture                                            ? TexturedProgram
                                : gpuMesh->IsFlat && material->shininess <= 0.0f ? FlatProgram
                                                                                  : SmoothProgram;
            instance.color = material->color;
            instance.emissionShininess = glm::vec4(material->emission, std::max(material->shininess, 0.0f));
            DrawItem item{gpuMesh, material, texture ? texture : whiteTexture.Get(), program, first,
                          static_cast<GLsizei>(count), isMirrored, depth, depth + radius, 0.0f, instance};
            (IsBlended(*material) ? blendedItems : opaqueItems).push_back(item);
            ++stats.meshesDrawn;
            if (!IsBackgroundHidden && parts == 1 && !IsBlended(*material) &&
                CoversView(mesh, viewProjection * model, isMirrored))
                IsBackgroundHidden = true;
        }
    }
}

void GlSceneRenderer::CollectParticles(World& world) {
    particleVertices.clear();
    RenderRegistry* registry = world.FindService<RenderRegistry>();
    if (!registry) return;
    for (const Ref<ParticleEffect>& ref : registry->ParticleEffects()) {
        ParticleEffect* effect = ref.Get();
        if (!effect || !effect->IsActiveAndEnabled()) continue;
        for (const Particle& particle : effect->Particles()) {
            if (particle.size <= 0.0f || particle.color.a <= 0.0f) continue;
            particleVertices.push_back({glm::vec4(particle.position, particle.size), particle.color});
        }
    }
    stats.particles = static_cast<int>(particleVertices.size());
}

// [SECTION] Sorting and instances

void GlSceneRenderer::SortItems() {
    std::sort(opaqueItems.begin(), opaqueItems.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.IsMirrored != b.IsMirrored) return b.IsMirrored;
        if (a.program != b.program) return a.program < b.program;
        if (a.mesh != b.mesh) return std::less<const GlSceneMesh*>()(a.mesh, b.mesh);
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        // Nearest first within a batch, so the depth test throws away more of what lies behind.
        return a.depth < b.depth;
    });
    OrderOpaqueCalls();
    std::sort(blendedItems.begin(), blendedItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

bool GlSceneRenderer::IsSameCall(const DrawItem& a, const DrawItem& b) {
    // One call per material although its values go with each instance: the calls keep the
    // order they have always been drawn in, so where two surfaces meet at one depth the same
    // one is in front.
    return a.mesh == b.mesh && a.material == b.material && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.IsMirrored == b.IsMirrored;
}

void GlSceneRenderer::OrderOpaqueCalls() {
    // The software rasteriser shades a pixel only when it passes the depth test, so what lies in
    // front should be drawn first. A call is placed by its instance whose far side is nearest: a
    // floor under the whole board reaches far back and goes last, filling only the pixels the
    // board left, instead of being shaded everywhere and then covered.
    size_t start = 0;
    while (start < opaqueItems.size()) {
        size_t end = start + 1;
        float nearest = opaqueItems[start].farDepth;
        while (end < opaqueItems.size() && IsSameCall(opaqueItems[end], opaqueItems[start])) {
            nearest = std::min(nearest, opaqueItems[end].farDepth);
            ++end;
        }
        for (size_t i = start; i < end; ++i) opaqueItems[i].batchDepth = nearest;
        start = end;
    }
    // Stable: a call's instances stay together and nearest first.
    std::stable_sort(opaqueItems.begin(), opaqueItems.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.batchDepth < b.batchDepth; });
}

void GlSceneRenderer::UploadInstances() {
    // `instances` holds the sorted items' placements, opaque items first.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    UploadGrowing(instanceCapacity, instances.data(), static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)));
}

void GlSceneRenderer::PointInstances(size_t firstInstance) {
    // The instance buffer is bound to GL_ARRAY_BUFFER; the vertex array records the pointers.
    const GLsizei stride = sizeof(Instance);
    const size_t base = firstInstance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(FirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) +
                                                            column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(FirstInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, normal) +
                                                            column * sizeof(glm::vec3)));
    glVertexAttribPointer(FirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(FirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, emissionShininess)));
}

// [SECTION] Drawing: background, opaque, blended, particles

void GlSceneRenderer::DrawBackground(const glm::vec4& color) {
    // A gentle fall-off from a lighter top to a deeper bottom gives the flat colour some depth.
    glm::vec4 top(glm::min(glm::vec3(color) * 1.08f + 0.03f, glm::vec3(1.0f)), color.a);
    glm::vec4 bottom(glm::vec3(color) * 0.9f, color.a);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    backgroundShader.Use();
    glUniform4fv(backgroundUniforms.top, 1, glm::value_ptr(top));
    glUniform4fv(backgroundUniforms.bottom, 1, glm::value_ptr(bottom));
    glBindVertexArray(backgroundArray.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawOpaque() {
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    GLuint boundTexture = 0;
    const GlSceneMesh* boundMesh = nullptr;
    int boundProgram = -1;
    bool isFrontClockwise = false;
    glFrontFace(GL_CCW);
    size_t start = 0;
    while (start < opaqueItems.size()) {
        const DrawItem& head = opaqueItems[start];
        size_t end = start + 1;
        while (end < opaqueItems.size() && IsSameCall(opaqueItems[end], head)) ++end;
        if (head.mesh != boundMesh) {
            glBindVertexArray(head.mesh->vertexArray.Get());
            boundMesh = head.mesh;
        }
        if (head.program != boundProgram) {
            if (!UseMeshProgram(head.program)) {
                start = end;
                continue;
            }
            boundProgram = head.program;
        }
        if (head.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, head.texture);
            boundTexture = head.texture;
        }
        if (head.IsMirrored != isFrontClockwise) {
            // A mirroring transform turns the winding round.
            glFrontFace(head.IsMirrored ? GL_CW : GL_CCW);
            isFrontClockwise = head.IsMirrored;
        }
        PointInstances(start);
        glDrawElementsInstanced(GL_TRIANGLES, head.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(head.firstIndex) *
                                                              sizeof(std::uint32_t)),
                                static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        start = end;
    }
    glFrontFace(GL_CCW);
}

void GlSceneRenderer::DrawBlended() {
    if (blendedItems.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    const size_t offset = opaqueItems.size();
    for (size_t i = 0; i < blendedItems.size(); ++i) {
        const DrawItem& item = blendedItems[i];
        glBindVertexArray(item.mesh->vertexArray.Get());
        if (!UseMeshProgram(item.program)) continue;
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glFrontFace(item.IsMirrored ? GL_CW : GL_CCW);
        PointInstances(offset + i);
        glDrawElementsInstanced(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(item.firstIndex) *
                                                              sizeof(std::uint32_t)),
                                1);
        ++stats.drawCalls;
    }
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection) {
    if (particleVertices.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.Get());
    UploadGrowing(particleCapacity, particleVertices.data(),
                  static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)));

    particleShader.Use();
    glUniformMatrix4fv(particleUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The view's rows are the camera's axes in world space.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(particleUniforms.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(particleUniforms.cameraUp, 1, glm::value_ptr(up));
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleArray.Get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleVertices.size()));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::RestoreState() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

} // namespace Engine::Backend
