#include "content/MeshKit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Sortwell {

glm::mat4 MeshKit::At(const glm::vec3& offset) { return glm::translate(glm::mat4(1.0f), offset); }

glm::mat4 MeshKit::At(const glm::vec3& offset, float yawDegrees) {
    return glm::rotate(At(offset), glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

Engine::Mesh MeshKit::Combine(const std::vector<std::vector<Piece>>& parts) {
    Engine::Mesh out;
    for (const auto& part : parts) {
        Engine::Mesh::SubMesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        for (const Piece& piece : part) {
            const auto base = static_cast<std::uint32_t>(out.positions.size());
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.transform)));
            for (size_t i = 0; i < piece.mesh.positions.size(); ++i) {
                out.positions.push_back(glm::vec3(piece.transform * glm::vec4(piece.mesh.positions[i], 1.0f)));
                out.normals.push_back(glm::normalize(normalMatrix * piece.mesh.normals[i]));
                out.uvs.push_back(i < piece.mesh.uvs.size() ? piece.mesh.uvs[i] : glm::vec2(0.0f));
            }
            for (std::uint32_t index : piece.mesh.indices) out.indices.push_back(base + index);
        }
        sub.indexCount = static_cast<std::uint32_t>(out.indices.size()) - sub.firstIndex;
        out.subMeshes.push_back(sub);
    }
    out.RecalculateBounds();
    return out;
}

Engine::Mesh MeshKit::Split(const Engine::Mesh& mesh,
                            const std::function<bool(const glm::vec3& centre, const glm::vec3& facing)>& isSecond) {
    Engine::Mesh out = mesh;
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        const glm::vec3 facing = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        auto& into = isSecond(centre, facing) ? second : first;
        into.insert(into.end(), {a, b, c});
    }
    out.indices = first;
    out.indices.insert(out.indices.end(), second.begin(), second.end());
    out.subMeshes = {{0, static_cast<std::uint32_t>(first.size())},
                     {static_cast<std::uint32_t>(first.size()), static_cast<std::uint32_t>(second.size())}};
    return out;
}

Engine::Mesh MeshKit::Extrude(const std::vector<glm::vec2>& outline, float bottom, float top) {
    Engine::Mesh mesh;
    if (outline.size() < 3) return mesh;
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= float(outline.size());

    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    auto cap = [&](float y, const glm::vec3& normal) {
        const std::uint32_t middle = mesh.AddVertex({centre.x, y, centre.y}, normal, {0.5f, 0.5f});
        std::vector<std::uint32_t> ring;
        for (const glm::vec2& p : outline) ring.push_back(mesh.AddVertex({p.x, y, p.y}, normal, {0.0f, 0.0f}));
        for (size_t i = 0; i < ring.size(); ++i) mesh.AddTriangle(middle, ring[i], ring[(i + 1) % ring.size()]);
    };
    cap(top, up);
    cap(bottom, -up);
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % outline.size()];
        glm::vec2 side(q.y - p.y, p.x - q.x);
        if (glm::dot(side, (p + q) * 0.5f - centre) < 0.0f) side = -side;
        if (glm::length(side) <= 0.0f) continue;
        const glm::vec3 normal = glm::normalize(glm::vec3(side.x, 0.0f, side.y));
        const auto a = mesh.AddVertex({p.x, bottom, p.y}, normal, {0.0f, 0.0f});
        const auto b = mesh.AddVertex({q.x, bottom, q.y}, normal, {1.0f, 0.0f});
        const auto c = mesh.AddVertex({q.x, top, q.y}, normal, {1.0f, 1.0f});
        const auto d = mesh.AddVertex({p.x, top, p.y}, normal, {0.0f, 1.0f});
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
    }
    mesh.RecalculateBounds();
    return mesh;
}

Engine::Mesh MeshKit::Disc(float radius, float bottom, float top, int segments) {
    Engine::Mesh disc = Engine::Mesh::Cylinder(radius, top - bottom, segments);
    // Whatever the builder's own placement, stand the cylinder on `bottom`.
    const float shift = bottom - disc.boundsMin.y;
    for (glm::vec3& p : disc.positions) p.y += shift;
    disc.RecalculateBounds();
    return disc;
}

Engine::Mesh MeshKit::Slab(const glm::vec3& min, const glm::vec3& max, float radius) {
    const glm::vec3 size = max - min;
    const float fit = std::min(radius, std::min({size.x, size.y, size.z}) * 0.5f - 0.002f);
    Engine::Mesh slab = fit > 0.0f ? Engine::Mesh::RoundedBox(size, fit, 2) : Engine::Mesh::Box(size);
    const glm::vec3 shift = (min + max) * 0.5f - slab.BoundsCenter();
    for (glm::vec3& p : slab.positions) p += shift;
    slab.RecalculateBounds();
    return slab;
}

} // namespace Sortwell
