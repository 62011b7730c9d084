#include "engine/physics/BoxShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

namespace {

// World units; keeps boxes laid exactly edge to edge from counting as overlapping.
constexpr float ContactTolerance = 1e-5f;

glm::vec3 NormalisedOrZero(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

float ProjectedRadius(const BoxShape& box, const glm::vec3& axis) {
    return std::abs(glm::dot(box.halfAxes[0], axis)) + std::abs(glm::dot(box.halfAxes[1], axis)) +
           std::abs(glm::dot(box.halfAxes[2], axis));
}

// True when the axis (unit length or zero) separates the two boxes.
bool Separates(const BoxShape& a, const BoxShape& b, const glm::vec3& axis, const glm::vec3& offset) {
    if (glm::dot(axis, axis) < 0.5f) return false; // a zero axis proves nothing
    float distance = std::abs(glm::dot(offset, axis));
    return distance >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - ContactTolerance;
}

} // namespace

BoxShape BoxShape::Make(const glm::mat4& localToWorld, const glm::vec3& localCenter, const glm::vec3& size) {
    BoxShape box;
    box.center = glm::vec3(localToWorld * glm::vec4(localCenter, 1.0f));
    glm::vec3 half = glm::abs(size) * 0.5f;
    for (int i = 0; i < 3; ++i) {
        box.halfAxes[i] = glm::vec3(localToWorld[i]) * half[i];
        box.edgeDirs[i] = NormalisedOrZero(box.halfAxes[i]);
    }
    for (int i = 0; i < 3; ++i)
        box.faceNormals[i] = NormalisedOrZero(glm::cross(box.halfAxes[(i + 1) % 3], box.halfAxes[(i + 2) % 3]));

    glm::vec3 extent = glm::abs(box.halfAxes[0]) + glm::abs(box.halfAxes[1]) + glm::abs(box.halfAxes[2]);
    box.bounds = {box.center - extent, box.center + extent};
    const glm::vec3* h = box.halfAxes;
    box.radius = std::sqrt(std::max({glm::dot(h[0] + h[1] + h[2], h[0] + h[1] + h[2]),
                                     glm::dot(h[0] + h[1] - h[2], h[0] + h[1] - h[2]),
                                     glm::dot(h[0] - h[1] + h[2], h[0] - h[1] + h[2]),
                                     glm::dot(-h[0] + h[1] + h[2], -h[0] + h[1] + h[2])}));

    glm::mat3 edges(box.halfAxes[0], box.halfAxes[1], box.halfAxes[2]);
    float volume = std::abs(glm::determinant(edges));
    // Relative to the edge lengths, so a tiny but well-shaped box still counts as solid.
    float scale = glm::length(box.halfAxes[0]) * glm::length(box.halfAxes[1]) * glm::length(box.halfAxes[2]);
    box.IsSolid = scale > 0.0f && std::isfinite(scale) && volume > scale * 1e-6f;
    box.worldToUnit = box.IsSolid ? glm::inverse(edges) : glm::mat3(0.0f);
    return box;
}

std::optional<float> BoxShape::IntersectRay(const Ray& ray, float maxDistance) const {
    if (!IsSolid) return std::nullopt;
    // Most boxes are nowhere near the ray: rule them out with the enclosing sphere first.
    glm::vec3 toCenter = center - ray.origin;
    float along = glm::dot(toCenter, ray.direction);
    if (along + radius < 0.0f || along - radius > maxDistance) return std::nullopt;
    if (glm::dot(toCenter, toCenter) - along * along > radius * radius) return std::nullopt;
    // Affine maps keep the ray parameter, so distances found in the unit cube are world distances.
    glm::vec3 o = worldToUnit * (ray.origin - center);
    glm::vec3 d = worldToUnit * ray.direction;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -1.0f || o[i] > 1.0f) return std::nullopt;
            continue;
        }
        float inverse = 1.0f / d[i];
        float t1 = (-1.0f - o[i]) * inverse;
        float t2 = (1.0f - o[i]) * inverse;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0.0f || tNear > maxDistance) return std::nullopt;
    return tNear;
}

bool BoxShape::Overlaps(const BoxShape& other) const {
    if (!bounds.Overlaps(other.bounds)) return false;
    glm::vec3 offset = other.center - center;
    for (int i = 0; i < 3; ++i) {
        if (Separates(*this, other, faceNormals[i], offset)) return false;
        if (Separates(*this, other, other.faceNormals[i], offset)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (Separates(*this, other, NormalisedOrZero(glm::cross(edgeDirs[i], other.edgeDirs[j])), offset))
                return false;
    // A flat box lacks some face normals and edges; the axes left are still the complete set
    // for a rectangle, segment or point against a box, so collapsed boxes are tested exactly too.
    return true;
}

} // namespace Engine
