#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    // Normally OnDisable has already let go; this covers objects freed without callbacks.
    if (physics) physics->Unregister(*this);
}

void Collider::OnEnable() { GetWorld().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (physics) physics->Unregister(*this);
}

} // namespace Engine
