#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// The shape of a cup: a tapered, open-topped vessel standing on y = 0 with a lip around its
// rim. The wall has a thickness, so the inside and the floor are part of the mesh.
struct CupShape {
    float bottomRadius = 0.32f;
    float topRadius = 0.42f;
    float height = 0.9f;
    float wallThickness = 0.04f;
    // The lip sticks out by rimWidth beyond the wall over the top rimHeight of the cup;
    // a rimWidth of 0 leaves a plain rim.
    float rimWidth = 0.03f;
    float rimHeight = 0.06f;
    int segments = 24;
};

// Triangle geometry for a renderer to draw: parallel vertex arrays and a triangle list.
// Each triangle (a, b, c) is wound so that (b - a) x (c - a) points the way its normals face
// (counter-clockwise seen from that side, in right-handed terms). Positions are in the
// object's local space; boundsMin / boundsMax enclose them (kept up to date by the builders,
// call RecalculateBounds after editing the arrays by hand).
//
// The builders never fail: a size, radius or segment count that makes no sense is reported
// with an error line and replaced by a usable value.
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // unit length, one per position
    std::vector<glm::vec2> uvs;     // one per position
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // Parts of the triangle list drawn each with its own material slot: part i, the indices
    // [firstIndex, firstIndex + indexCount), takes the renderer's slot i. Empty: the mesh is one
    // part, drawn with slot 0.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    glm::vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    glm::vec3 BoundsSize() const { return boundsMax - boundsMin; }
    void RecalculateBounds();

    // --- procedural shapes, centred on the origin unless stated ---
    // An axis-aligned box of the given full size, with hard edges.
    static Mesh Box(const glm::vec3& size);
    // A box whose edges and corners are rounded with the given radius (at most half the
    // smallest side), each rounding made of `segments` steps.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 4);
    // A closed cylinder along y, radius changing from bottom to top (either may be 0: a cone).
    static Mesh TaperedCylinder(float bottomRadius, float topRadius, float height, int segments = 24);
    static Mesh Cylinder(float radius, float height, int segments = 24);
    // A cup standing on y = 0 (see CupShape).
    static Mesh Cup(const CupShape& shape = {});
    // Flat, in the xz plane, facing +y (a floor or a board).
    static Mesh Plane(float width, float depth);
    // Flat, in the xy plane, facing -z: towards a viewer that looks along +z, the forward
    // direction of an unrotated object.
    static Mesh Quad(float width, float height);

    // Appends a vertex and returns its index.
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    // Appends a triangle, wound to face the way its vertices' normals point. Triangles of
    // (nearly) no area are left out.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

using MeshPtr = std::shared_ptr<const Mesh>;

} // namespace Engine
