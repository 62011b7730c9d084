/*
 * Enters a collider into its world's PhysicsWorld on enable and takes it out on disable or
 * destruction, and works out which body it belongs to, caching that id against the world's
 * hierarchy version.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    // Normally OnDisable has already let go; this covers objects freed without callbacks.
    if (physics) physics->Unregister(*this);
}

std::uint64_t Collider::BodyId() const {
    const std::uint64_t version = GetWorld().HierarchyVersion();
    // The flag is needed beside the version: an unfilled cache holds version 0, which could equal
    // the world's.
    if (!HasBodyId || bodyHierarchyVersion != version) {
        const PhysicsBody* body = GetGameObject().GetComponentInParent<PhysicsBody>();
        bodyId = body ? body->InstanceId() : InstanceId();
        bodyHierarchyVersion = version;
        HasBodyId = true;
    }
    return bodyId;
}

void Collider::OnEnable() { GetWorld().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (physics) physics->Unregister(*this);
}

} // namespace Engine
