#pragma once
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/BoxShape.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A box given by its centre and size in the local space of its object. The object's world
// transform places it, so the box turns and stretches with the object and its parents.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // The box in world space as of now.
    const BoxShape& WorldShape() const;

    std::optional<float> IntersectRay(const Ray& unitRay, float maxDistance) const override;
    Bounds WorldBounds() const override;
    bool Overlaps(const Collider& other) const override;
    bool OverlapsBox(const BoxShape& box) const override;

private:
    // The world shape is worked out again only when the object's transform, the centre or the
    // size changed since it was made, so queries over still boxes cost a comparison.
    mutable std::uint64_t shapeTransformVersion = 0;
    mutable glm::vec3 shapeCenter{0.0f};
    mutable glm::vec3 shapeSize{0.0f};
    mutable bool IsShapeValid = false;
    mutable BoxShape shape;
    mutable bool HasReportedBadSize = false;
};

} // namespace Engine
