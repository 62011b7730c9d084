/*
 * Builds simple solids and flat sheets as indexed triangles with normals and texture coordinates.
 * A builder first replaces unusable sizes, logging an error for each, then adds vertices, then the
 * triangles joining them, and the bounds are taken last. Vertices must come first because
 * AddTriangle reads their positions and normals to choose the winding and to drop empty triangles,
 * which frees the builders from tracking corner order. Cylinders and cups are outlines spun by
 * Lathe, while the sharp and the rounded box share the BoxFaces table.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Replaces a value that must be positive, with an error line naming the builder and the field.
float Positive(float value, float fallback, const char* builder, const char* field) {
    // NaN fails the comparison and infinity the second test, so both end up as the fallback.
    if (value > 0 && std::isfinite(value)) return value;
    Log::Error(std::string("Mesh::") + builder + ": " + field + " must be positive (got " + std::to_string(value) +
               "); using " + std::to_string(fallback));
    return fallback;
}

// Unlike Positive this lets zero through, which callers use to leave something out: a rounding, a
// rim, or one end of a cone.
float NonNegative(float value, float fallback, const char* builder, const char* field) {
    if (value >= 0 && std::isfinite(value)) return value;
    Log::Error(std::string("Mesh::") + builder + ": " + field + " must not be negative (got " +
               std::to_string(value) + "); using " + std::to_string(fallback));
    return fallback;
}

int Segments(int value, int minimum, const char* builder) {
    if (value >= minimum) return value;
    Log::Error(std::string("Mesh::") + builder + ": segments must be at least " + std::to_string(minimum) + " (got " +
               std::to_string(value) + "); using " + std::to_string(minimum));
    return minimum;
}

glm::vec3 PositiveSize(const glm::vec3& size, const char* builder) {
    return {Positive(size.x, 1.0f, builder, "size.x"), Positive(size.y, 1.0f, builder, "size.y"),
            Positive(size.z, 1.0f, builder, "size.z")};
}

// The six faces of a box: outward normal and the two axes spanning the face.
struct Face {
    // Axes are indices into a glm::vec3: 0 is x, 1 is y, 2 is z.
    int normalAxis;
    float sign;
    int uAxis;
    int vAxis;
};
// The first entry is the +x face with u along z and v along y. Opposite faces share the same u and
// v axes, so their corners run the wrong way round on one of them; AddTriangle puts that right
// from the normals.
constexpr Face BoxFaces[6] = {
    {0, 1.0f, 2, 1}, {0, -1.0f, 2, 1}, {1, 1.0f, 0, 2}, {1, -1.0f, 0, 2}, {2, 1.0f, 0, 1}, {2, -1.0f, 0, 1},
};

// Spins a profile of (radius, height) points around the y axis. Each profile segment gets its
// own ring of vertices, so the shading is smooth around the axis and creased along the profile.
// The outside of the surface lies to the right of the direction of travel (radius to the
// right, height up): walk outwards along the bottom, up the outside, inwards across the top.
void Lathe(Mesh& mesh, const std::vector<glm::vec2>& profile, int segments) {
    // The outline's full length, so that v grows from 0 to 1 in proportion to the distance walked.
    // An outline without length adds nothing, which also keeps the divisions by `total` valid.
    float total = 0;
    for (size_t i = 1; i < profile.size(); ++i) total += glm::length(profile[i] - profile[i - 1]);
    if (total <= 0) return;
    float travelled = 0;
    for (size_t i = 1; i < profile.size(); ++i) {
        glm::vec2 p0 = profile[i - 1];
        glm::vec2 p1 = profile[i];
        glm::vec2 d = p1 - p0;
        float length = glm::length(d);
        // Coinciding points have no direction, so the normal below would divide by zero or near
        // it.
        if (length <= 1e-7f) continue;
        // The direction turned a quarter clockwise: going up, (0, 2) gives (1, 0), outwards; going
        // outwards along the bottom, (1, 0) gives (0, -1), downwards.
        glm::vec2 n = glm::vec2(d.y, -d.x) / length;
        float v0 = travelled / total;
        travelled += length;
        float v1 = travelled / total;
        auto first = static_cast<std::uint32_t>(mesh.positions.size());
        // One column more than there are segments: the last lies on the first but carries u = 1.
        // Sharing the first would run the texture backwards across the closing strip.
        for (int k = 0; k <= segments; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(segments);
            float angle = u * glm::two_pi<float>();
            float s = std::sin(angle);
            float c = std::cos(angle);
            glm::vec3 normal = glm::normalize(glm::vec3(n.x * s, n.y, n.x * c));
            mesh.AddVertex({p0.x * s, p0.y, p0.x * c}, normal, {u, v0});
            mesh.AddVertex({p1.x * s, p1.y, p1.x * c}, normal, {u, v1});
        }
        for (int k = 0; k < segments; ++k) {
            // Each column holds two vertices, the segment's start and then its end. With first = 0
            // and k = 1, a is 2, e is 3, b is 4 and c is 5.
            std::uint32_t a = first + static_cast<std::uint32_t>(2 * k);
            std::uint32_t b = a + 2;
            std::uint32_t c = a + 3;
            std::uint32_t e = a + 1;
            // Where one end of the segment sits on the axis, one of these two triangles has no
            // area and AddTriangle drops it, so discs and tips come out as fans.
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, e);
        }
    }
}

// Grid coordinates along one side of a rounded box: `segments` steps through each rounding
// and one flat span between them.
std::vector<float> RoundedAxis(float halfExtent, float radius, int segments) {
    // Half extent 2, radius 0.5 and 2 segments give -2, -1.75, -1.5, 1.5, 1.75, 2.
    std::vector<float> coords;
    for (int k = 0; k <= segments; ++k)
        coords.push_back(-halfExtent + radius * static_cast<float>(k) / static_cast<float>(segments));
    for (int k = 0; k <= segments; ++k) {
        // When the radius equals the half extent there is no flat span and this run starts where
        // the first ended. The repeated coordinate is skipped, as it would make a row of empty
        // cells.
        float c = halfExtent - radius + radius * static_cast<float>(k) / static_cast<float>(segments);
        if (c > coords.back() + 1e-7f) coords.push_back(c);
    }
    return coords;
}

} // namespace

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        // An empty mesh gets a box collapsed onto the origin instead of keeping earlier bounds.
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = positions.front();
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

// The three arrays grow together, so one index serves position, normal and texture coordinate
// alike.
std::uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is twice the triangle's area long and is compared squared, so areas up to
    // about 5e-11 are dropped.
    if (glm::dot(face, face) <= 1e-20f) return;
    // Swapping two corners turns the triangle over when it faces against its vertices' summed
    // normals. Stored triangles thus have their cross product on the side the normals point to,
    // whatever order the caller used.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

Mesh Mesh::Box(const glm::vec3& size) {
    glm::vec3 half = PositiveSize(size, "Box") * 0.5f;
    Mesh mesh;
    mesh.name = "Box";
    // Faces do not share vertices, since a box corner needs a different normal for each of its
    // three faces; that makes 24 vertices and 12 triangles.
    for (const Face& f : BoxFaces) {
        glm::vec3 normal(0.0f);
        normal[f.normalAxis] = f.sign;
        auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int corner = 0; corner < 4; ++corner) {
            // Corners go round the face as (0, 0), (1, 0), (1, 1), (0, 1), so the two triangles
            // below meet along the diagonal from the first to the third.
            float u = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
            float v = corner >= 2 ? 1.0f : 0.0f;
            glm::vec3 p(0.0f);
            p[f.normalAxis] = f.sign * half[f.normalAxis];
            p[f.uAxis] = (u * 2 - 1) * half[f.uAxis];
            p[f.vAxis] = (v * 2 - 1) * half[f.vAxis];
            mesh.AddVertex(p, normal, {u, v});
        }
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::RoundedBox(const glm::vec3& size, float radius, int segments) {
    glm::vec3 half = PositiveSize(size, "RoundedBox") * 0.5f;
    float smallest = std::min({half.x, half.y, half.z});
    radius = NonNegative(radius, 0.0f, "RoundedBox", "radius");
    // With a larger radius the roundings of opposite sides would cross and the inner box would
    // have negative extents.
    if (radius > smallest) {
        Log::Error("Mesh::RoundedBox: radius " + std::to_string(radius) + " exceeds half the smallest side; using " +
                   std::to_string(smallest));
        radius = smallest;
    }
    // Without a rounding, points on the faces would coincide with their nearest inner point and
    // leave no direction for the normal.
    if (radius <= 0) {
        Mesh box = Box(half * 2.0f);
        box.name = "RoundedBox";
        return box;
    }
    segments = Segments(segments, 1, "RoundedBox");
    // Can be zero along an axis: a cube of side 2 with radius 1 has a single point as its inner
    // box and becomes a sphere.
    glm::vec3 inner = half - glm::vec3(radius);

    Mesh mesh;
    mesh.name = "RoundedBox";
    for (const Face& f : BoxFaces) {
        std::vector<float> us = RoundedAxis(half[f.uAxis], radius, segments);
        std::vector<float> vs = RoundedAxis(half[f.vAxis], radius, segments);
        auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (float cv : vs) {
            for (float cu : us) {
                glm::vec3 p(0.0f);
                p[f.normalAxis] = f.sign * half[f.normalAxis];
                p[f.uAxis] = cu;
                p[f.vAxis] = cv;
                // Pull the point of the sharp box back onto the rounded one: the nearest point
                // of the inner box, pushed out by the radius.
                glm::vec3 core = glm::clamp(p, -inner, inner);
                // p lies a full radius outside the inner box along the face's normal axis, so this
                // is never a zero vector. For a cube of side 4 with radius 0.5, p (2, 2, 1.5) has
                // core (1.5, 1.5, 1.5) and ends near (1.85, 1.85, 1.5). Both faces at an edge work
                // from the same p there, so their positions and normals agree and no crease shows.
                glm::vec3 normal = glm::normalize(p - core);
                glm::vec2 uv((cu / half[f.uAxis] + 1) * 0.5f, (cv / half[f.vAxis] + 1) * 0.5f);
                mesh.AddVertex(core + normal * radius, normal, uv);
            }
        }
        auto columns = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t row = 0; row + 1 < vs.size(); ++row) {
            for (std::uint32_t col = 0; col + 1 < columns; ++col) {
                // Vertices were added row by row, u running fastest. With first = 0 and 6 columns,
                // row 1 and col 2 give a = 8, b = 9, c = 15 and d = 14.
                std::uint32_t a = first + row * columns + col;
                std::uint32_t b = a + 1;
                std::uint32_t c = a + columns + 1;
                std::uint32_t d = a + columns;
                mesh.AddTriangle(a, b, c);
                mesh.AddTriangle(a, c, d);
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::TaperedCylinder(float bottomRadius, float topRadius, float height, int segments) {
    bottomRadius = NonNegative(bottomRadius, 0.5f, "TaperedCylinder", "bottomRadius");
    topRadius = NonNegative(topRadius, 0.5f, "TaperedCylinder", "topRadius");
    // A single zero radius makes a cone, but two would leave only a line along the axis.
    if (bottomRadius <= 0 && topRadius <= 0) {
        Log::Error("Mesh::TaperedCylinder: both radii are 0; using 0.5");
        bottomRadius = topRadius = 0.5f;
    }
    height = Positive(height, 1.0f, "TaperedCylinder", "height");
    segments = Segments(segments, 3, "TaperedCylinder");
    float h = height * 0.5f;
    Mesh mesh;
    mesh.name = "Cylinder";
    // Runs from the bottom centre outwards, up the side and back to the top centre. For a cone,
    // the zero radius repeats a point on the axis, which Lathe skips.
    Lathe(mesh, {{0, -h}, {bottomRadius, -h}, {topRadius, h}, {0, h}}, segments);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    return TaperedCylinder(radius, radius, height, segments);
}

Mesh Mesh::Cup(const CupShape& shape) {
    const CupShape defaults;
    float rb = Positive(shape.bottomRadius, defaults.bottomRadius, "Cup", "bottomRadius");
    float rt = Positive(shape.topRadius, defaults.topRadius, "Cup", "topRadius");
    float h = Positive(shape.height, defaults.height, "Cup", "height");
    float t = Positive(shape.wallThickness, defaults.wallThickness, "Cup", "wallThickness");
    float rimWidth = NonNegative(shape.rimWidth, 0.0f, "Cup", "rimWidth");
    float rimHeight = NonNegative(shape.rimHeight, 0.0f, "Cup", "rimHeight");
    int segments = Segments(shape.segments, 3, "Cup");
    // Half the smallest measure leaves the hollow both width and depth: radii 1 and 2 with height
    // 3 allow a wall of 0.5 at most.
    float thickest = 0.5f * std::min({rb, rt, h});
    if (t > thickest) {
        Log::Error("Mesh::Cup: wallThickness " + std::to_string(t) + " leaves no room inside; using " +
                   std::to_string(thickest));
        t = thickest;
    }
    if (rimHeight > h * 0.5f) {
        Log::Error("Mesh::Cup: rimHeight " + std::to_string(rimHeight) + " exceeds half the height; using " +
                   std::to_string(h * 0.5f));
        rimHeight = h * 0.5f;
    }
    // The outer wall's radius at height y, on a straight line: rb 1, rt 2 and h 4 give 1.25 at y =
    // 1.
    auto wallRadius = [&](float y) { return rb + (rt - rb) * y / h; };

    // Heights run from 0 to h, so a cup stands on its origin, whereas cylinders are centred on
    // theirs.
    std::vector<glm::vec2> profile{{0, 0}, {rb, 0}};
    if (rimWidth > 0 && rimHeight > 0) {
        float lipBottom = h - rimHeight;
        float r = wallRadius(lipBottom);
        // Up to the lip's underside, out, then up to the top. With the radii and height above,
        // rimHeight 1 and rimWidth 0.2 give (1.75, 3), (1.95, 3), (2.2, 4).
        profile.insert(profile.end(), {{r, lipBottom}, {r + rimWidth, lipBottom}, {rt + rimWidth, h}});
    } else {
        profile.push_back({rt, h});
    }
    // Over the rim, down the inside and across the floor.
    profile.insert(profile.end(), {{rt - t, h}, {wallRadius(t) - t, t}, {0, t}});

    Mesh mesh;
    mesh.name = "Cup";
    // Because the outline comes back down the inside, Lathe's normals there face the hollow, and
    // those of the floor face up.
    Lathe(mesh, profile, segments);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Plane(float width, float depth) {
    float hx = Positive(width, 1.0f, "Plane", "width") * 0.5f;
    float hz = Positive(depth, 1.0f, "Plane", "depth") * 0.5f;
    Mesh mesh;
    mesh.name = "Plane";
    glm::vec3 up(0, 1, 0);
    auto a = mesh.AddVertex({-hx, 0, -hz}, up, {0, 0});
    auto b = mesh.AddVertex({hx, 0, -hz}, up, {1, 0});
    auto c = mesh.AddVertex({hx, 0, hz}, up, {1, 1});
    auto d = mesh.AddVertex({-hx, 0, hz}, up, {0, 1});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Quad(float width, float height) {
    float hx = Positive(width, 1.0f, "Quad", "width") * 0.5f;
    float hy = Positive(height, 1.0f, "Quad", "height") * 0.5f;
    Mesh mesh;
    mesh.name = "Quad";
    // Cameras look along +z, so a quad without rotation shows its front to a camera without
    // rotation.
    glm::vec3 towardsViewer(0, 0, -1);
    auto a = mesh.AddVertex({-hx, -hy, 0}, towardsViewer, {0, 0});
    auto b = mesh.AddVertex({hx, -hy, 0}, towardsViewer, {1, 0});
    auto c = mesh.AddVertex({hx, hy, 0}, towardsViewer, {1, 1});
    auto d = mesh.AddVertex({-hx, hy, 0}, towardsViewer, {0, 1});
    // As listed, a, b, c has its cross product along +z, against the normal, so AddTriangle stores
    // a, c, b.
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace Engine
