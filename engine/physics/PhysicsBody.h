#pragma once
#include "engine/core/Component.h"

namespace Engine {

// Marks an object as one physical body: every collider on it or below it (down to the next
// object carrying its own body) belongs to it, and colliders of one body never report
// trigger contacts with each other, so a body's own trigger volume stays blind to the body's
// own collider. A collider with no body above it is a body of its own.
class PhysicsBody : public Component {};

} // namespace Engine
