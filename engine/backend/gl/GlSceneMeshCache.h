#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/backend/gl/GlName.h"
#include "engine/render/Mesh.h"

namespace Engine::Backend {

// A mesh as the GPU holds it: interleaved position, normal and uv in one buffer, 32-bit indices
// in another, tied together by a vertex array. The vertex array also has the per-instance
// attributes switched on (one step per instance); their buffer and offsets are the drawer's to
// point, batch by batch.
struct GlSceneMesh {
    GlName vertexArray;
    GlName vertexBuffer;
    GlName indexBuffer;
    GLsizei indexCount = 0;
    // Every normal points the same way (a floor, a flat panel): without a highlight the light
    // is the same all over it.
    bool IsFlat = false;
};

// Meshes uploaded once and kept by identity. An entry holds its mesh only weakly, so a mesh
// the game lets go of is not kept alive by the renderer; Evict then frees its buffers. A new
// mesh that happens to reuse a freed one's address is recognised as new and uploaded afresh.
// A mesh is read once, when first drawn: a changed shape needs a new Mesh object (meshes are
// handed out as shared_ptr<const Mesh> for that reason). Every call needs the GL context current.
class GlSceneMeshCache {
public:
    // Vertex attributes 0, 1, 2 are position, normal and uv; the instance attributes are the
    // `instanceAttributeCount` locations from `firstInstanceAttribute` on.
    GlSceneMeshCache(GLuint firstInstanceAttribute, GLuint instanceAttributeCount);

    // The GPU copy of the mesh, uploaded on first use; null for a mesh with nothing to draw.
    // `frame` marks the entry as in use.
    const GlSceneMesh* Acquire(const MeshPtr& mesh, std::uint64_t frame);
    // Frees meshes that are gone, and those not drawn for `idleFrames` frames before `frame`
    // (they are uploaded again should they come back).
    void Evict(std::uint64_t frame, std::uint64_t idleFrames);
    void Clear() { entries.clear(); }

    int Count() const { return static_cast<int>(entries.size()); }
    // Uploads since the cache was made: stays put while the same meshes are drawn.
    std::uint64_t UploadCount() const { return uploads; }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        GlSceneMesh gl;
        std::uint64_t lastUsed = 0;
    };
    void Upload(const Mesh& mesh, GlSceneMesh& gl);

    GLuint firstInstanceAttribute;
    GLuint instanceAttributeCount;
    std::unordered_map<const Mesh*, Entry> entries;
    std::uint64_t uploads = 0;
};

} // namespace Engine::Backend
