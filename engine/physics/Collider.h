#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RayHit.h"

namespace Engine {

class PhysicsWorld;
struct BoxShape;

// A shape that rays can hit and trigger volumes can notice. While it is active and enabled it
// is known to the world's PhysicsWorld; once deactivated, disabled or destroyed it drops out of
// every query and every trigger contact at once, without a leave notification.
//
// Shapes live in the local space of their object and follow its world transform (position,
// rotation and scale, including those of its parents). Each shape kind derives from this class
// and answers the queries below in world space.
class Collider : public Component {
public:
    // A trigger volume reports colliders that come into, stay in and leave it (see PhysicsWorld).
    bool IsTrigger = false;
    // Rays stop at this collider. Volumes that only watch for contacts turn it off so that
    // they never swallow a tap meant for what lies inside them.
    bool IsRaycastTarget = true;

    ~Collider() override;

    // Known to the physics world (active and enabled).
    bool IsRegistered() const { return physics != nullptr; }
    // Names the body this collider belongs to: the instance id of the nearest PhysicsBody on its
    // object or above, or its own id when there is none. Looked up again only after the
    // hierarchy has changed, since contact finding asks for it every frame.
    std::uint64_t BodyId() const;

    // Distance along the ray (unit direction) to where it enters the shape, if within
    // maxDistance. A ray starting inside the shape does not hit it.
    virtual std::optional<float> IntersectRay(const Ray& unitRay, float maxDistance) const = 0;
    // A world-space box around the whole shape.
    virtual Bounds WorldBounds() const = 0;
    // Exact overlap with another shape. Shapes that merely touch do not overlap.
    virtual bool Overlaps(const Collider& other) const = 0;
    // The half of the double dispatch every shape kind must answer for boxes.
    virtual bool OverlapsBox(const BoxShape& box) const = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    std::size_t registrySlot = 0;
    // Unregistered since the world last swept its contact list (see PhysicsWorld::Unregister).
    bool HasContactsToEnd = false;
    mutable std::uint64_t bodyId = 0;
    mutable std::uint64_t bodyHierarchyVersion = 0;
    mutable bool HasBodyId = false;
};

} // namespace Engine
