/*
 * Gives each object its own liveness block and an id counting up from 1.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life(std::make_shared<LifeBlock>()), instanceId(nextInstanceId++) {}

Object::~Object() { life->IsAlive = false; }

} // namespace Engine
