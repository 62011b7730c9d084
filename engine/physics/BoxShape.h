#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/physics/RayHit.h"

namespace Engine {

// A box placed in world space by an arbitrary affine transform: a centre and three half-edge
// vectors. Under a parent with non-uniform scale and a rotated child the edges need not be at
// right angles, so the tests below treat the box as a parallelepiped and stay exact then too.
// Everything a query needs is worked out once in Make, so a query is a handful of dot products.
struct BoxShape {
    // What a ray query reads comes first, so it usually touches a single cache line.
    glm::vec3 center{0.0f};
    float radius = 0.0f;  // of a sphere about the centre holding the whole box
    bool IsSolid = false; // has volume; flat or collapsed boxes cannot be hit by rays
    glm::mat3 worldToUnit{1.0f}; // maps (p - center) into the cube [-1, 1]^3
    Bounds bounds;
    glm::vec3 halfAxes[3]{};    // world-space half edges
    glm::vec3 edgeDirs[3]{};    // the half edges normalised (zero when an edge has no length)
    glm::vec3 faceNormals[3]{}; // normalised; zero when the box is flat across that face pair

    // The box of the given local centre and size under localToWorld.
    static BoxShape Make(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size);

    // Distance along ray (unit direction) to where it enters the box, if that is within
    // maxDistance. A ray starting inside the box does not hit it: hits count from the outside.
    std::optional<float> IntersectRay(const Ray& unitRay, float maxDistance) const;

    // Separating-axis test. Boxes that only touch, or overlap by less than a hair, do not count.
    bool Overlaps(const BoxShape& other) const;
};

} // namespace Engine
