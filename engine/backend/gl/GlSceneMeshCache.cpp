/*
 * Copies a mesh into GPU buffers the first time it is asked for and hands back the same copy
 * afterwards. Entries are keyed by the mesh's address, with a weak pointer to tell a reused
 * address from the mesh that had it before. Acquire stamps an entry with the caller's frame number
 * and Evict measures idleness against that stamp, so both need the same rising counter.
 */
#include "engine/backend/gl/GlSceneMeshCache.h"

#include <vector>

namespace Engine::Backend {

namespace {
constexpr GLsizei VertexFloats = 8; // position 3, normal 3, uv 2
} // namespace

GlSceneMeshCache::GlSceneMeshCache(GLuint firstInstanceAttribute, GLuint instanceAttributeCount)
    : firstInstanceAttribute(firstInstanceAttribute), instanceAttributeCount(instanceAttributeCount) {}

const GlSceneMesh* GlSceneMeshCache::Acquire(const MeshPtr& mesh, std::uint64_t frame) {
    // Turning away empty meshes here also guarantees Upload a vertex 0 for stray indices to fall
    // back on.
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto it = entries.find(mesh.get());
    if (it == entries.end()) {
        it = entries.emplace(mesh.get(), Entry{}).first;
        it->second.owner = mesh;
        Upload(*mesh, it->second.gl);
    } else if (it->second.owner.expired()) {
        // Same address, different mesh: the old one died and its memory was reused.
        it->second.gl = GlSceneMesh{};
        it->second.owner = mesh;
        Upload(*mesh, it->second.gl);
    }
    it->second.lastUsed = frame;
    // The pointer survives later insertions, since an unordered_map does not move its elements; it
    // ends when Evict or Clear removes the entry.
    return &it->second.gl;
}

void GlSceneMeshCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
    std::erase_if(entries, [&](const auto& pair) {
        const Entry& entry = pair.second;
        // With idleFrames 600, a mesh last used at frame 100 stays through frame 700 and goes at
        // 701. The subtraction is unsigned, so `frame` must not be behind lastUsed.
        return entry.owner.expired() || frame - entry.lastUsed > idleFrames;
    });
}

void GlSceneMeshCache::Upload(const Mesh& mesh, GlSceneMesh& gl) {
    ++uploads;
    const size_t count = mesh.positions.size();
    std::vector<float> vertices;
    vertices.reserve(count * VertexFloats);
    gl.IsFlat = count > 0;
    glm::vec3 firstNormal(0.0f);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = mesh.positions[i];
        // A mesh edited by hand may be short of normals or uvs; fill in rather than read past.
        glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        // Normals are compared exactly, filled-in ones included, so a mesh without any normals
        // counts as flat.
        if (i == 0) firstNormal = n;
        else if (n != firstNormal) gl.IsFlat = false;
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read out of the buffer; draw them at vertex 0 instead.
    std::vector<std::uint32_t> indices(mesh.indices);
    for (std::uint32_t& index : indices)
        if (index >= count) index = 0;

    gl.vertexArray = GlName::Make(GlName::Kind::VertexArray);
    // Bound before the index buffer, because the vertex array that is current records the element
    // binding.
    glBindVertexArray(gl.vertexArray.Get());
    gl.vertexBuffer = GlName::Make(GlName::Kind::Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    gl.indexBuffer = GlName::Make(GlName::Kind::Buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 8 floats make 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24.
    const GLsizei stride = VertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    for (GLuint i = 0; i < instanceAttributeCount; ++i) {
        glEnableVertexAttribArray(firstInstanceAttribute + i);
        glVertexAttribDivisor(firstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The element buffer binding belongs to the vertex array, which is unbound already.
    gl.indexCount = static_cast<GLsizei>(indices.size());
}

} // namespace Engine::Backend
