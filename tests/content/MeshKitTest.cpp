/*
 * Checks the block, basin and underside helpers by measuring the meshes they return instead of
 * comparing lists of vertices. Faces() reduces a mesh to centres and facings, UpwardArea() adds up
 * the flat area at one height, and RoundedRectArea() supplies the figure to compare it with. The
 * direction of a facing tells up, down, in and out apart, so a triangle wound the wrong way fails
 * even where the outline is right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/MeshKit.h"

using namespace Sortwell;

namespace {

struct Face {
    glm::vec3 centre;
    glm::vec3 facing; // length is twice the area
};

std::vector<Face> Faces(const Engine::Mesh& mesh) {
    std::vector<Face> faces;
    // Written as t + 2 < size() because size() - 2 would wrap round to a huge number for an empty
    // mesh.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                        c = mesh.positions[mesh.indices[t + 2]];
        faces.push_back({(a + b + c) / 3.0f, glm::cross(b - a, c - a)});
    }
    return faces;
}

// The area of the faces that look straight up at height y.
float UpwardArea(const Engine::Mesh& mesh, float y) {
    // Takes faces whose centre lies at y and whose facing is within about 8 degrees of straight
    // up. Half the facing's length is the triangle's area; a triangle without area fails the
    // strict comparison and adds nothing.
    float area = 0.0f;
    for (const Face& f : Faces(mesh))
        if (std::abs(f.centre.y - y) < 1e-4f && f.facing.y > 0.99f * glm::length(f.facing)) area += glm::length(f.facing) * 0.5f;
    return area;
}

// A rounded rectangle's area, with its corners cut to the outline's straight steps.
float RoundedRectArea(float width, float depth, float radius, int steps) {
    // The four corners together form a regular polygon of 4 * steps sides, which replaces the four
    // corner squares. For 2 by 1 with radius 0.2 and 3 steps, the 12-sided polygon covers 0.12, so
    // the area is 2 - 0.16 + 0.12 = 1.96.
    const float polygonOfCircle = 0.5f * float(4 * steps) * radius * radius * std::sin(glm::two_pi<float>() / float(4 * steps));
    return width * depth - 4.0f * radius * radius + polygonOfCircle;
}

TEST(MeshKitTest, BlocksAreClosedOnTopOpenBelowAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshKit::Outline outline;
        float area;
    };
    // The oversized radius of 5 on a unit square is expected to act as 0.5, half the side and the
    // largest that fits. A radius of 0 must give the plain rectangle.
    const Case cases[] = {
        {"rounded", MeshKit::RoundedRect({-1.0f, -0.5f}, {1.0f, 0.5f}, 0.2f, 3), RoundedRectArea(2.0f, 1.0f, 0.2f, 3)},
        {"square corners", MeshKit::RoundedRect({-1.0f, -0.5f}, {1.0f, 0.5f}, 0.0f, 2), 2.0f},
        {"radius too big", MeshKit::RoundedRect({0.0f, 0.0f}, {1.0f, 1.0f}, 5.0f, 4), RoundedRectArea(1.0f, 1.0f, 0.5f, 4)},
        {"triangle", MeshKit::Polygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Mesh block = MeshKit::Block(c.outline, 0.0f, 0.3f);
        // An empty mesh would pass the loop over faces with nothing to check, so it is ruled out
        // first.
        ASSERT_GT(block.TriangleCount(), 0);
        EXPECT_NEAR(UpwardArea(block, 0.3f), c.area, 1e-3f) << "the top is whole";
        EXPECT_NEAR(block.boundsMin.y, 0.0f, 1e-6f);
        EXPECT_NEAR(block.boundsMax.y, 0.3f, 1e-6f);
        const glm::vec3 middle = block.BoundsCenter();
        for (const Face& f : Faces(block)) {
            // Upright sides have a vertical part of about zero, so a tiny negative value from
            // rounding is let through.
            EXPECT_GT(f.facing.y, -1e-6f) << "nothing faces down";
            const glm::vec3 out(f.centre.x - middle.x, 0.0f, f.centre.z - middle.z);
            if (std::abs(f.facing.y) < 1e-6f) {
                EXPECT_GT(glm::dot(f.facing, out), 0.0f) << "sides face outwards";
            }
        }
    }
}

TEST(MeshKitTest, ABevelledBlockKeepsItsFootprintAndAnUpwardTopInsideIt) {
    const MeshKit::Outline outline = MeshKit::RoundedRect({-1.0f, -1.0f}, {1.0f, 1.0f}, 0.3f, 2);
    const Engine::Mesh block = MeshKit::Block(outline, 0.0f, 0.2f, 0.05f);
    EXPECT_NEAR(block.boundsMin.x, -1.0f, 1e-5f);
    EXPECT_NEAR(block.boundsMax.z, 1.0f, 1e-5f);
    // The bevel must take something off the top, but not too much. The limits are a square inset
    // by 0.1 on each side and the full footprint, about 3.17 and 3.89.
    const float top = UpwardArea(block, 0.2f);
    EXPECT_GT(top, RoundedRectArea(1.8f, 1.8f, 0.25f, 2) - 1e-3f);
    EXPECT_LT(top, RoundedRectArea(2.0f, 2.0f, 0.3f, 2));
    for (const Face& f : Faces(block)) EXPECT_GT(f.facing.y, -1e-6f);
}

TEST(MeshKitTest, ABasinHasAFloorInsideWallsThatFaceInAndARimBetween) {
    const MeshKit::Outline outer = MeshKit::RoundedRect({-1.0f, -0.6f}, {1.0f, 0.6f}, 0.2f, 2);
    const MeshKit::Outline inner = MeshKit::RoundedRect({-0.9f, -0.5f}, {0.9f, 0.5f}, 0.1f, 2);
    const Engine::Mesh basin = MeshKit::Basin(outer, inner, 0.0f, 0.1f, 0.3f);
    // The floor fills the inner outline at height 0.1. The rim at 0.3 is the outer area less the
    // inner one, so a lid over the opening would make it too large.
    EXPECT_NEAR(UpwardArea(basin, 0.1f), RoundedRectArea(1.8f, 1.0f, 0.1f, 2), 1e-3f) << "the floor";
    EXPECT_NEAR(UpwardArea(basin, 0.3f), RoundedRectArea(2.0f, 1.2f, 0.2f, 2) - RoundedRectArea(1.8f, 1.0f, 0.1f, 2), 1e-3f)
        << "the rim";
    int inward = 0;
    for (const Face& f : Faces(basin)) {
        EXPECT_GT(f.facing.y, -1e-6f);
        const glm::vec3 out(f.centre.x, 0.0f, f.centre.z);
        // Picks inner walls by place: upright, above the floor and within the inner outline's
        // extent. Outer walls have centres beyond 0.9 in x or 0.5 in z and are passed over.
        const bool isInnerWall = std::abs(f.facing.y) < 1e-6f && f.centre.y > 0.1f &&
                                 std::abs(f.centre.x) < 0.9f + 1e-4f && std::abs(f.centre.z) < 0.5f + 1e-4f;
        if (isInnerWall) {
            EXPECT_LT(glm::dot(f.facing, out), 0.0f) << "inside walls face the middle";
            ++inward;
        }
    }
    // Makes sure that the facing check above met at least one inner wall.
    EXPECT_GT(inward, 0);
    // Outlines that do not pair up give nothing rather than a torn mesh.
    EXPECT_EQ(MeshKit::Basin(outer, MeshKit::Circle(0.3f, 7), 0.0f, 0.1f, 0.3f).TriangleCount(), 0);
}

TEST(MeshKitTest, WithoutUndersideDropsOnlyTheDownwardFacesAndTheVerticesOnlyTheyUsed) {
    const Engine::Mesh box = Engine::Mesh::Box({1.0f, 1.0f, 1.0f});
    const Engine::Mesh open = MeshKit::WithoutUnderside(box);
    // The bottom of a box is two triangles, so exactly two must go. Dropping their vertices shifts
    // the numbering of the others, hence the check below that each index still points into the
    // shorter list.
    EXPECT_EQ(open.TriangleCount(), box.TriangleCount() - 2);
    for (const Face& f : Faces(open)) EXPECT_GT(f.facing.y, -1e-6f);
    EXPECT_LT(open.VertexCount(), box.VertexCount());
    for (std::uint32_t index : open.indices) EXPECT_LT(index, static_cast<std::uint32_t>(open.VertexCount()));
    EXPECT_NEAR(open.boundsMin.y, -0.5f, 1e-6f) << "the sides still reach the bottom";
}

} // namespace
