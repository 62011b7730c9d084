/*
 * Casts a camera ray through the middle of the free band and moves the object to where that ray
 * meets the level plane at `height`. If a step has no answer, the object keeps its last position.
 */
#include "content/ScreenBandAnchor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Sortwell {

void ScreenBandAnchor::Place() {
    Engine::World& world = GetWorld();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    const Engine::RectTransform* rect = panel.Get();
    if (!camera || !rect) return;
    const Engine::UiRect area = rect->ScreenRect();
    if (!area.HasArea()) return;
    const float width = float(world.ScreenWidth());
    const float screenHeight = float(world.ScreenHeight());
    const float top = area.max.y + overhang * area.Size().y;
    // Screen y grows upward here. On a 2000-high screen with the panel from 600 to 1400 and an
    // overhang of 0.1, top is 1480, so y is 1740 above the panel or 300 below it.
    const float y = IsAbove ? (top + screenHeight) * 0.5f : area.min.y * 0.5f;
    const Engine::Ray ray = camera->PixelToRay({across * width, y});
    // A nearly level ray would make the division below blow up.
    if (std::abs(ray.direction.y) < 1e-4f) return;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    // Zero or less puts the plane at or behind the ray's origin.
    if (distance <= 0.0f) return;
    GetGameObject().SetPosition(ray.origin + ray.direction * distance);
}

} // namespace Sortwell
