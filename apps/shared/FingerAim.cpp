#include "apps/shared/FingerAim.h"

#include <cstdio>
#include <vector>

#include "apps/shared/CommandLine.h"
#include "apps/shared/UiLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"

namespace Sortwell::Apps {

namespace {

std::string Point(glm::vec2 pixel) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", static_cast<double>(pixel.x), static_cast<double>(pixel.y));
    return text;
}

std::string Screen(const Engine::World& world) {
    return std::to_string(world.ScreenWidth()) + "x" + std::to_string(world.ScreenHeight());
}

// "Parent/Name", enough to find the covering element in the scene.
std::string Named(const Engine::GameObject& object) {
    return CommandLine::Shown(object.Parent() ? object.Parent()->name + "/" + object.name : object.name);
}

bool IsWithin(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
    for (const Engine::GameObject* at = &object; at; at = at->Parent())
        if (at == &ancestor) return true;
    return false;
}

// Returns the topmost UI element at the point, if any.
Engine::GameObject* Aim(Engine::World& world, FingerAim& aim, glm::vec2 pixel) {
    aim.pixel = pixel;
    const std::vector<Engine::GameObject*> hits = world.Service<Engine::EventSystem>().RaycastAll(pixel);
    if (hits.empty()) return nullptr;
    aim.over = hits.front()->name;
    return hits.front();
}

void AimAtBelt(Engine::World& world, FingerAim& aim, int index) {
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    const ConveyorBelt* belt = nullptr;
    if (manager && index < static_cast<int>(manager->conveyorBelts.size()))
        belt = manager->conveyorBelts[static_cast<size_t>(index)].Get();
    std::optional<glm::vec2> pixel;
    if (!belt) aim.missing = "no such belt";
    else if (!camera) aim.missing = "no camera";
    else if (!(pixel = ArrowLocator::ArrowPixel(*belt, *camera))) aim.missing = "the belt shows no arrow";
    if (!pixel) return;
    const std::string arrow = "belt " + std::to_string(index) + "'s arrow is drawn at " + Point(*pixel);
    if (!FingerAim::IsOnScreen(world, *pixel)) {
        aim.refusal = arrow + ", outside the " + Screen(world) + " screen";
        return;
    }
    if (const Engine::GameObject* cover = Aim(world, aim, *pixel)) {
        aim.refusal = arrow + ", under the UI element " + Named(*cover) + ", which would take the press";
        aim.pixel.reset();
    }
}

void AimAtElement(Engine::World& world, FingerAim& aim, const std::string& name) {
    Engine::GameObject* object = UiLookup::Find(world, name);
    if (!object) {
        aim.missing = "no UI element of that name";
        return;
    }
    if (!object->IsActiveInHierarchy()) {
        aim.missing = "the UI element is inactive";
        return;
    }
    const glm::vec2 centre = object->GetComponent<Engine::RectTransform>()->ScreenCenter();
    const std::string where = CommandLine::Shown(name) + "'s centre is at " + Point(centre);
    if (!FingerAim::IsOnScreen(world, centre)) {
        aim.refusal = where + ", outside the " + Screen(world) + " screen";
        return;
    }
    const std::vector<Engine::GameObject*> hits = world.Service<Engine::EventSystem>().RaycastAll(centre);
    // A press there reaches the element when the topmost thing hit is the element, a part of it
    // (its face, its label) or what it is a part of (the button of a caption).
    if (!hits.empty() && !IsWithin(*hits.front(), *object) && !IsWithin(*object, *hits.front())) {
        aim.refusal = where + ", under the UI element " + Named(*hits.front()) + ", which would take the press";
        return;
    }
    Aim(world, aim, centre);
}

} // namespace

bool FingerAim::IsOnScreen(const Engine::World& world, glm::vec2 pixel) {
    return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(world.ScreenWidth()) &&
           pixel.y < static_cast<float>(world.ScreenHeight());
}

FingerAim FingerAim::For(Engine::World& world, const ScheduledPress& press) {
    FingerAim aim;
    switch (press.kind) {
    case ScheduledPress::Kind::Pixel:
        if (!IsOnScreen(world, press.pixel)) aim.refusal = "the pixel " + Point(press.pixel) + " lies outside the " + Screen(world) + " screen";
        else Aim(world, aim, press.pixel);
        break;
    case ScheduledPress::Kind::BeltArrow: AimAtBelt(world, aim, press.belt); break;
    case ScheduledPress::Kind::UiElement: AimAtElement(world, aim, press.objectName); break;
    }
    return aim;
}

} // namespace Sortwell::Apps
