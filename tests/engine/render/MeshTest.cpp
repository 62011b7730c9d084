/*
 * Checks that the procedural mesh builders return usable geometry for sensible and for bad
 * parameters alike. A table pairs built meshes with the bounds they must have, and one test walks
 * it over array sizes, index range, unit normals, UV range, bounds and winding. The other two
 * tests look at the hollow inside of the cup and at bad parameters, which must log a single error
 * and still give a mesh that can be drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

struct MeshCase {
    std::string label;
    Mesh mesh;
    glm::vec3 expectedMin;
    glm::vec3 expectedMax;
    // Closed and convex: every triangle faces away from the middle of the bounds.
    bool IsConvex;
};

// The bounds follow from the parameters: a box of {2, 1, 0.5} is centred, so it reaches half of
// each side, while a cup stands on y = 0 and ends at its height. Segment counts of 16 and 8 are
// multiples of four, so a ring starting on an axis touches the full radius on both x and z.
std::vector<MeshCase> Cases() {
    CupShape plainRim;
    plainRim.rimWidth = 0;
    CupShape cup; // defaults: rim 0.42 + 0.03 lip, 0.9 high
    return {
        {"box", Mesh::Box({2, 1, 0.5f}), {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}, true},
        {"rounded box", Mesh::RoundedBox({1, 2, 1}, 0.2f, 3), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"fully rounded box", Mesh::RoundedBox({1, 1, 1}, 0.5f, 4), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", Mesh::Cylinder(0.5f, 2, 16), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"cone", Mesh::TaperedCylinder(1, 0, 1, 8), {-1, -0.5f, -1}, {1, 0.5f, 1}, true},
        {"cup", Mesh::Cup(cup), {-0.45f, 0, -0.45f}, {0.45f, 0.9f, 0.45f}, false},
        {"cup without lip", Mesh::Cup(plainRim), {-0.42f, 0, -0.42f}, {0.42f, 0.9f, 0.42f}, false},
        {"plane", Mesh::Plane(4, 2), {-2, 0, -1}, {2, 0, 1}, false},
        {"quad", Mesh::Quad(1, 3), {-0.5f, -1.5f, 0}, {0.5f, 1.5f, 0}, false},
    };
}

} // namespace

TEST(Mesh, ProceduralShapesAreWellFormed) {
    for (const MeshCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        const Mesh& m = c.mesh;
        ASSERT_GT(m.TriangleCount(), 0);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        // Stops the test on a bad index, because the triangle loop below uses the indices to read
        // positions and normals without a check.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (const glm::vec2& uv : m.uvs) {
            ASSERT_GE(uv.x, -1e-5f);
            ASSERT_LE(uv.x, 1 + 1e-5f);
            ASSERT_GE(uv.y, -1e-5f);
            ASSERT_LE(uv.y, 1 + 1e-5f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.boundsMin[axis], c.expectedMin[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(m.boundsMax[axis], c.expectedMax[axis], 1e-4f) << "axis " << axis;
        }
        glm::vec3 middle = m.BoundsCenter();
        int facingWrong = 0;
        int facingInwards = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            glm::vec3 a = m.positions[m.indices[t]];
            glm::vec3 b = m.positions[m.indices[t + 1]];
            glm::vec3 cc = m.positions[m.indices[t + 2]];
            // The cross product points to the side the winding faces and its length is twice the
            // area, so a collapsed triangle gives zero.
            glm::vec3 face = glm::cross(b - a, cc - a);
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
            glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            if (glm::dot(face, n) <= 0) ++facingWrong;
            // Counted for every shape but judged only for convex ones. The plane lies in y = 0
            // together with its middle, so the dot product is 0 and its triangles count here
            // without being wrong.
            if (glm::dot(face, (a + b + cc) / 3.0f - middle) <= 0) ++facingInwards;
        }
        EXPECT_EQ(facingWrong, 0) << "triangles wound against their normals";
        if (c.IsConvex) {
            EXPECT_EQ(facingInwards, 0) << "triangles facing into a convex shape";
        }
    }
}

TEST(Mesh, CupIsHollowWithAFloorAboveItsBase) {
    CupShape shape;
    Mesh cup = Mesh::Cup(shape);
    // Along the axis there must be exactly the outer base (facing down) and the inner floor
    // (facing up, one wall thickness higher); nothing closes the top.
    bool hasBase = false;
    bool hasFloor = false;
    for (size_t i = 0; i < cup.positions.size(); ++i) {
        glm::vec3 p = cup.positions[i];
        if (std::abs(p.x) > 1e-5f || std::abs(p.z) > 1e-5f) continue;
        if (std::abs(p.y) < 1e-5f && cup.normals[i].y < -0.99f) hasBase = true;
        else if (std::abs(p.y - shape.wallThickness) < 1e-5f && cup.normals[i].y > 0.99f) hasFloor = true;
        else ADD_FAILURE() << "unexpected vertex on the axis at y = " << p.y;
    }
    EXPECT_TRUE(hasBase);
    EXPECT_TRUE(hasFloor);
}

TEST(Mesh, NonsenseParametersAreReportedAndReplaced) {
    struct Case {
        std::string label;
        // Building is put off until the loop calls it, so the error is logged while that case's
        // capture is alive.
        std::function<Mesh()> build;
        std::string expectedText;
    };
    std::vector<Case> cases = {
        {"negative box side", [] { return Mesh::Box({1, -2, 1}); }, "size.y"},
        {"too few segments", [] { return Mesh::Cylinder(1, 1, 2); }, "segments"},
        {"radius beyond the box", [] { return Mesh::RoundedBox({1, 1, 1}, 3); }, "radius"},
        {"wall thicker than the cup", [] {
             // A wall of 5 exceeds both the default rim radius of 0.42 and the height of 0.9.
             CupShape s;
             s.wallThickness = 5;
             return Mesh::Cup(s);
         }, "wallThickness"},
        {"zero-size quad", [] { return Mesh::Quad(0, 1); }, "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        Mesh m = c.build();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.expectedText), std::string::npos) << log.Lines()[0].text;
        EXPECT_GT(m.TriangleCount(), 0);
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        // One sum covers all three coordinates, since a NaN or an infinity in any of them leaves
        // the sum non-finite.
        for (const glm::vec3& p : m.positions) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
    }
}
