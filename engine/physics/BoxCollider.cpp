/*
 * Answers every ray, bounds and overlap query from one cached world-space box. WorldShape rebuilds
 * that box on demand, even from const queries, and returns a reference to the cached member, so a
 * later call may change what the reference shows.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

const BoxShape& BoxCollider::WorldShape() const {
    const GameObject& object = GetGameObject();
    // A board mostly stands still: a box whose object has not moved keeps its shape and
    // bounds without touching the transform chain. Bitwise, so a NaN field counts as unchanged.
    if (IsShapeValid && object.TransformVersion() == shapeTransformVersion &&
        std::memcmp(&center, &shapeCenter, sizeof(center)) == 0 && std::memcmp(&size, &shapeSize, sizeof(size)) == 0)
        return shape;
    const glm::mat4& transform = object.LocalToWorld();

    glm::vec3 usedSize = size;
    glm::vec3 usedCenter = center;
    bool isBad = !IsFinite(size) || !IsFinite(center) || size.x < 0 || size.y < 0 || size.z < 0;
    if (isBad) {
        // Logs once per run of bad values; a rebuild with good ones rearms the report.
        if (!HasReportedBadSize) {
            HasReportedBadSize = true;
            Log::Error("BoxCollider on " + GetGameObject().name +
                       ": size must be finite and not negative, and center finite; using the size's magnitude "
                       "(a collapsed box where not finite)");
        }
        // A size of (-2, 1, 3) is used as (2, 1, 3), while one non-finite component collapses all
        // three to zero.
        usedSize = IsFinite(size) ? glm::abs(size) : glm::vec3(0.0f);
        usedCenter = IsFinite(center) ? center : glm::vec3(0.0f);
    } else {
        HasReportedBadSize = false;
    }
    shape = BoxShape::Make(transform, usedCenter, usedSize);
    shapeTransformVersion = object.TransformVersion();
    // The raw fields are stored, not the corrected ones; otherwise a bad size would never match
    // and the shape would be rebuilt on every call.
    shapeCenter = center;
    shapeSize = size;
    IsShapeValid = true;
    return shape;
}

// A ray starting inside the box reports no hit, as its entry distance is negative.
std::optional<float> BoxCollider::IntersectRay(const Ray& unitRay, float maxDistance) const {
    return WorldShape().IntersectRay(unitRay, maxDistance);
}

Bounds BoxCollider::WorldBounds() const { return WorldShape().bounds; }

// Hands this box to the other collider, which tests it against its own shape, so neither needs the
// other's concrete type.
bool BoxCollider::Overlaps(const Collider& other) const { return other.OverlapsBox(WorldShape()); }

bool BoxCollider::OverlapsBox(const BoxShape& box) const { return WorldShape().Overlaps(box); }

} // namespace Engine
