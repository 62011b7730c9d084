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
    const glm::mat4& transform = GetGameObject().LocalToWorld();
    // Bitwise, which also lets a matrix holding NaN count as unchanged.
    if (isShapeValid && std::memcmp(&transform, &shapeTransform, sizeof(glm::mat4)) == 0 && center == shapeCenter &&
        size == shapeSize)
        return shape;

    glm::vec3 usedSize = size;
    glm::vec3 usedCenter = center;
    bool isBad = !IsFinite(size) || !IsFinite(center) || size.x < 0 || size.y < 0 || size.z < 0;
    if (isBad) {
        if (!hasReportedBadSize) {
            hasReportedBadSize = true;
            Log::Error("BoxCollider on " + GetGameObject().name +
                       ": size must be finite and not negative, and center finite; using the size's magnitude "
                       "(a collapsed box where not finite)");
        }
        usedSize = IsFinite(size) ? glm::abs(size) : glm::vec3(0.0f);
        usedCenter = IsFinite(center) ? center : glm::vec3(0.0f);
    } else {
        hasReportedBadSize = false;
    }
    shape = BoxShape::Make(transform, usedCenter, usedSize);
    shapeTransform = transform;
    shapeCenter = center;
    shapeSize = size;
    isShapeValid = true;
    return shape;
}

std::optional<float> BoxCollider::IntersectRay(const Ray& unitRay, float maxDistance) const {
    return WorldShape().IntersectRay(unitRay, maxDistance);
}

Bounds BoxCollider::WorldBounds() const { return WorldShape().bounds; }

bool BoxCollider::Overlaps(const Collider& other) const { return other.OverlapsBox(WorldShape()); }

bool BoxCollider::OverlapsBox(const BoxShape& box) const { return WorldShape().Overlaps(box); }

} // namespace Engine
