/*
 * Builds meshes from 2D outlines and rearranges the triangles of finished ones. An outline from
 * RoundedRect, Circle or Polygon goes into Block or Basin, which lift its points into 3D and
 * stitch rings of them together with Band (walls, bevels, rims) and Cap (flat faces). Both join
 * the last point back to the first, so outlines don't repeat their starting point to close.
 * Combine, Split and Keep work on any indexed triangle mesh instead, and rebuild its index list.
 * Nothing is shared between calls: each returns a new mesh or outline.
 */
#include "content/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Sortwell {

glm::mat4 MeshKit::At(const glm::vec3& offset) { return glm::translate(glm::mat4(1.0f), offset); }

// The turn is applied first and the move second, so a piece spins about its own origin and not
// about the board's. With a yaw of 90 the point (1, 0, 0) turns to (0, 0, -1), and the offset is
// then added to that.
glm::mat4 MeshKit::At(const glm::vec3& offset, float yawDegrees) {
    return glm::rotate(At(offset), glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

Engine::Mesh MeshKit::Combine(const std::vector<std::vector<Piece>>& parts) {
    Engine::Mesh out;
    for (const auto& part : parts) {
        // A part without pieces still gets its entry, with an index count of 0, so that later
        // parts keep their material slots.
        Engine::Mesh::SubMesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        for (const Piece& piece : part) {
            // Indices of a piece count from its own first vertex. If 24 vertices are already in
            // `out`, its index 3 has to become 27.
            const auto base = static_cast<std::uint32_t>(out.positions.size());
            // The inverse transpose keeps normals square to their faces when a transform scales
            // unevenly, where the plain matrix would tilt them. It needs a transform that can be
            // inverted, so no axis may be scaled to 0.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.transform)));
            for (size_t i = 0; i < piece.mesh.positions.size(); ++i) {
                out.positions.push_back(glm::vec3(piece.transform * glm::vec4(piece.mesh.positions[i], 1.0f)));
                out.normals.push_back(glm::normalize(normalMatrix * piece.mesh.normals[i]));
                // Texture coordinates may be missing or too few and are filled with zeros, but a
                // piece must bring one normal for each position.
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
    // The copy keeps vertices and bounds as they are. Only the order of the triangles changes, so
    // a vertex used by both parts is still stored once.
    Engine::Mesh out = mesh;
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        // Not unit length: the cross product is as long as twice the triangle's area, and its
        // direction follows the order of the corners. A predicate that compares it with a fixed
        // number has to allow for its length.
        const glm::vec3 facing = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        auto& into = isSecond(centre, facing) ? second : first;
        into.insert(into.end(), {a, b, c});
    }
    out.indices = first;
    out.indices.insert(out.indices.end(), second.begin(), second.end());
    // Part 0 takes the front of the index list and part 1 the rest. With 10 triangles in the first
    // group and 4 in the second, the ranges are 0 to 29 and 30 to 41. These replace whatever parts
    // the source had.
    out.subMeshes = {{0, static_cast<std::uint32_t>(first.size())},
                     {static_cast<std::uint32_t>(first.size()), static_cast<std::uint32_t>(second.size())}};
    return out;
}

MeshKit::Outline MeshKit::RoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, int cornerSegments) {
    const glm::vec2 half = (max - min) * 0.5f;
    // The radius can't exceed half the shorter side, or the corner arcs would overlap: a 4 by 2
    // rectangle asked for radius 3 gets 1. `max` must not be below `min` on either axis.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const int steps = std::max(1, cornerSegments);
    // Listed in the order the angle sweeps them, a quarter turn each, starting from +x towards +y.
    // Another order would point the arcs the wrong way.
    const std::array<glm::vec2, 4> centres{glm::vec2(max.x - r, max.y - r), glm::vec2(min.x + r, max.y - r),
                                           glm::vec2(min.x + r, min.y + r), glm::vec2(max.x - r, min.y + r)};
    Outline outline;
    for (size_t corner = 0; corner < centres.size(); ++corner) {
        // Both ends of each arc are included, so the outline has 4 * (steps + 1) points whatever
        // the radius. Two rectangles with the same `cornerSegments` therefore match point for
        // point, as Basin requires.
        for (int k = 0; k <= steps; ++k) {
            const float angle = glm::half_pi<float>() * (float(corner) + float(k) / float(steps));
            const glm::vec2 normal(std::cos(angle), std::sin(angle));
            outline.points.push_back(centres[corner] + normal * r);
            outline.normals.push_back(normal);
        }
    }
    return outline;
}

MeshKit::Outline MeshKit::Circle(float radius, int segments) {
    Outline outline;
    const int steps = std::max(3, segments);
    // Stops one step short of the full turn, because the point there would be the first one again.
    for (int k = 0; k < steps; ++k) {
        const float angle = glm::two_pi<float>() * float(k) / float(steps);
        const glm::vec2 normal(std::cos(angle), std::sin(angle));
        outline.points.push_back(normal * radius);
        outline.normals.push_back(normal);
    }
    return outline;
}

MeshKit::Outline MeshKit::Polygon(const std::vector<glm::vec2>& corners) {
    Outline outline;
    if (corners.size() < 3) return outline;
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : corners) centre += p;
    centre /= float(corners.size());
    // Takes the perpendicular of a side and flips it if it points towards the centre, so corners
    // may be listed either way round. For a square from (0, 0) to (2, 2), the side along y = 0
    // gives (0, -2), which already points away from (1, 1) and becomes (0, -1). A side of no
    // length gets a zero normal.
    auto sideNormal = [&](size_t from) {
        const glm::vec2 p = corners[from];
        const glm::vec2 q = corners[(from + 1) % corners.size()];
        glm::vec2 n(q.y - p.y, p.x - q.x);
        if (glm::dot(n, (p + q) * 0.5f - centre) < 0.0f) n = -n;
        const float length = glm::length(n);
        return length > 0.0f ? n / length : glm::vec2(0.0f);
    };
    for (size_t i = 0; i < corners.size(); ++i) {
        // Adding the size before subtracting keeps the unsigned index from wrapping: for corner 0
        // of 4 this gives 3.
        const size_t before = (i + corners.size() - 1) % corners.size();
        // One copy ends the side before and the other starts the side after, each with that side's
        // normal, so the shading breaks at the corner.
        outline.points.insert(outline.points.end(), {corners[i], corners[i]});
        outline.normals.insert(outline.normals.end(), {sideNormal(before), sideNormal(i)});
    }
    return outline;
}

namespace {

const glm::vec3 Up(0.0f, 1.0f, 0.0f);

// The second coordinate of an outline becomes z, and height comes in separately.
glm::vec3 At3(const glm::vec2& p, float y) { return {p.x, y, p.y}; }
glm::vec3 Flat(const glm::vec2& n) { return {n.x, 0.0f, n.y}; }

// A band of quads between two rings of points, each ring point with its own normal. The quads
// share their corners: the software rasteriser shades each vertex once per draw, so a ring of
// n quads costs 2n vertices, not 4n.
void Band(Engine::Mesh& mesh, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper,
          const std::vector<glm::vec3>& normals) {
    // Point i of one ring is joined to point i of the other, so `upper` and `normals` must be as
    // long as `lower`.
    const size_t count = lower.size();
    std::vector<std::uint32_t> bottom(count), top(count);
    for (size_t i = 0; i < count; ++i) {
        const float u = float(i) / float(count);
        bottom[i] = mesh.AddVertex(lower[i], normals[i], {u, 0.0f});
        top[i] = mesh.AddVertex(upper[i], normals[i], {u, 1.0f});
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        mesh.AddTriangle(bottom[i], bottom[j], top[j]);
        mesh.AddTriangle(bottom[i], top[j], top[i]);
    }
}

// A flat, upward-facing fan over a convex ring of points.
void Cap(Engine::Mesh& mesh, const std::vector<glm::vec3>& ring) {
    if (ring.size() < 3) return;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : ring) centre += p;
    centre /= float(ring.size());
    // The mean of a convex ring lies inside it, so the fan from there covers the face without
    // overlap. The ring's points are added as new vertices, since those of the adjoining wall
    // carry other normals and sharing them would blur the edge.
    const auto middle = mesh.AddVertex(centre, Up, {0.5f, 0.5f});
    std::vector<std::uint32_t> indices;
    for (const glm::vec3& p : ring) indices.push_back(mesh.AddVertex(p, Up, {0.0f, 0.0f}));
    for (size_t i = 0; i < indices.size(); ++i) mesh.AddTriangle(middle, indices[i], indices[(i + 1) % indices.size()]);
}

// The outer wall of an outline from `bottom` to `top`, its top edge cut back by `bevel`; gives
// the ring the wall ends in at `top`.
std::vector<glm::vec3> OuterWall(Engine::Mesh& mesh, const MeshKit::Outline& outline, float bottom, float top, float bevel) {
    // At most nine tenths of the height goes to the bevel, so some upright wall remains: from 0 to
    // 0.2 a bevel of 0.5 is cut to 0.18, and the shoulder sits at 0.02.
    const float cut = std::clamp(bevel, 0.0f, (top - bottom) * 0.9f);
    std::vector<glm::vec3> foot, shoulder, edge, sideNormals, bevelNormals;
    for (size_t i = 0; i < outline.points.size(); ++i) {
        const glm::vec2 p = outline.points[i];
        const glm::vec2 n = outline.normals[i];
        foot.push_back(At3(p, bottom));
        shoulder.push_back(At3(p, top - cut));
        edge.push_back(At3(p - n * cut, top));
        sideNormals.push_back(Flat(n));
        // The bevel goes in as far as it goes down, a slope of 45 degrees, so its normal lies
        // halfway between the side's and straight up.
        bevelNormals.push_back(glm::normalize(Flat(n) + Up));
    }
    Band(mesh, foot, shoulder, sideNormals);
    if (cut > 0.0f) Band(mesh, shoulder, edge, bevelNormals);
    return cut > 0.0f ? edge : shoulder;
}

} // namespace

Engine::Mesh MeshKit::Block(const Outline& outline, float bottom, float top, float bevel) {
    Engine::Mesh mesh;
    // An outline Polygon refused for having too few corners ends here as an empty mesh.
    if (outline.points.size() < 3 || outline.normals.size() != outline.points.size()) return mesh;
    Cap(mesh, OuterWall(mesh, outline, bottom, top, bevel));
    mesh.RecalculateBounds();
    return mesh;
}

Engine::Mesh MeshKit::Basin(const Outline& outer, const Outline& inner, float bottom, float floor, float top, float bevel) {
    Engine::Mesh mesh;
    if (outer.points.size() < 3 || inner.points.size() != outer.points.size() ||
        outer.normals.size() != outer.points.size() || inner.normals.size() != inner.points.size())
        return mesh;
    const std::vector<glm::vec3> edge = OuterWall(mesh, outer, bottom, top, bevel);
    std::vector<glm::vec3> rimInner, floorRing, ups, inwards;
    for (size_t i = 0; i < inner.points.size(); ++i) {
        rimInner.push_back(At3(inner.points[i], top));
        floorRing.push_back(At3(inner.points[i], floor));
        ups.push_back(Up);
        inwards.push_back(-Flat(inner.normals[i]));
    }
    // The rim starts where the bevel ends, so a bevel narrows it: with the outer side at 1.0, a
    // bevel of 0.1 and the inner side at 0.8, it runs from 0.8 to 0.9.
    Band(mesh, rimInner, edge, ups);
    // The inner outline's normals point out of the hollow, so they are negated for the walls that
    // face into it.
    Band(mesh, floorRing, rimInner, inwards);
    Cap(mesh, floorRing);
    mesh.RecalculateBounds();
    return mesh;
}

Engine::Mesh MeshKit::Plate(const glm::vec2& min, const glm::vec2& max, float y) {
    Engine::Mesh mesh;
    Cap(mesh, {At3(min, y), At3({max.x, min.y}, y), At3(max, y), At3({min.x, max.y}, y)});
    mesh.RecalculateBounds();
    return mesh;
}

Engine::Mesh MeshKit::Keep(const Engine::Mesh& mesh,
                           const std::function<bool(const glm::vec3& centre, const glm::vec3& facing)>& isKept) {
    Engine::Mesh out;
    out.name = mesh.name;
    // Only the vertices the kept triangles use come along.
    std::vector<std::int64_t> moved(mesh.positions.size(), -1);
    // Copies a vertex on first use and afterwards returns its new index, so shared corners stay
    // shared. If triangle 5, 7, 9 is kept first, it becomes 0, 1, 2, and a later 7, 9, 12 becomes
    // 1, 2, 3.
    auto take = [&](std::uint32_t index) {
        if (moved[index] < 0) {
            moved[index] = static_cast<std::int64_t>(out.positions.size());
            out.positions.push_back(mesh.positions[index]);
            out.normals.push_back(mesh.normals[index]);
            out.uvs.push_back(index < mesh.uvs.size() ? mesh.uvs[index] : glm::vec2(0.0f));
        }
        return static_cast<std::uint32_t>(moved[index]);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        const glm::vec3 facing = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (!isKept(centre, facing)) continue;
        const std::uint32_t ka = take(a), kb = take(b), kc = take(c);
        out.indices.insert(out.indices.end(), {ka, kb, kc});
    }
    out.RecalculateBounds();
    return out;
}

Engine::Mesh MeshKit::WithoutUnderside(const Engine::Mesh& mesh) {
    return Keep(mesh, [](const glm::vec3&, const glm::vec3& facing) {
        const float length = glm::length(facing);
        // Scaling the limit by the length makes the test independent of triangle size. It drops
        // faces within 60 degrees of straight down, and those without area: (0, -3, 0) goes, as -3
        // is below -1.5, while (2, -1, 0) stays, as -1 is above about -1.12.
        return length > 0.0f && facing.y > -0.5f * length;
    });
}

} // namespace Sortwell
