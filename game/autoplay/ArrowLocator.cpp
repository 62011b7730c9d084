/*
 * Finds the screen pixel of a belt's arrow by searching the belt's child colliders for the tagged
 * one, taking its centre in world space and projecting that through the camera.
 */
#include "game/autoplay/ArrowLocator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/board/ConveyorBelt.h"

namespace Sortwell {

namespace {

glm::vec3 WorldCentre(const Engine::Collider& collider) {
    // A box knows its own centre; rotated boxes would pull the centre of their bounds away from it.
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider))
        return collider.GetGameObject().TransformPoint(box->center);
    // Other collider shapes fall back to the midpoint of their world bounds.
    const Engine::Bounds bounds = collider.WorldBounds();
    return (bounds.min + bounds.max) * 0.5f;
}

} // namespace

std::optional<glm::vec2> ArrowLocator::ArrowPixel(const ConveyorBelt& belt, const Engine::Camera& camera) {
    for (const Engine::Collider* collider : belt.GetGameObject().GetComponentsInChildren<Engine::Collider>()) {
        if (!collider->IsEnabled() || !collider->IsRaycastTarget || collider->GetGameObject().tag != "Arrow") continue;
        const glm::vec3 pixel = camera.WorldToPixel(WorldCentre(*collider));
        // The first matching collider settles the answer: when its depth is zero or less, no later
        // one is tried.
        if (pixel.z <= 0.0f) return std::nullopt;
        return glm::vec2(pixel.x, pixel.y);
    }
    return std::nullopt;
}

} // namespace Sortwell
