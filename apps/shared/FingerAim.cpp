#include "apps/shared/FingerAim.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "apps/shared/CommandLine.h"
#include "apps/shared/UiLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "content/BoardLayoutReport.h"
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

// The belt whose press area the game's own ray takes at this pixel, the way the tap handler
// finds it: the arrow collider hit first, then the belt it belongs to. -1 when the press lands
// on no belt's arrow (a cup, the floor, nothing).
int BeltTakingPress(Engine::World& world, glm::vec2 pixel) {
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const std::optional<Engine::RayHit> hit = world.Service<Engine::PhysicsWorld>().RaycastFromPixel(pixel);
    const Engine::Collider* collider = hit ? hit->collider.Get() : nullptr;
    if (!manager || !collider || collider->GetGameObject().tag != "Arrow") return -1;
    for (const Engine::GameObject* at = &collider->GetGameObject(); at; at = at->Parent())
        if (const ConveyorBelt* belt = at->GetComponent<ConveyorBelt>())
            for (size_t i = 0; i < manager->conveyorBelts.size(); ++i)
                if (manager->conveyorBelts[i].Get() == belt) return static_cast<int>(i);
    return -1;
}

// Pixels of the arrow as drawn, nearest its middle first: where a player would put a finger on
// it. The collider's centre leads, so an arrow no other belt reaches over is pressed where it
// always was.
std::vector<glm::vec2> ArrowPixels(const ConveyorBelt& belt, const Engine::Camera& camera, glm::vec2 centre) {
    std::vector<glm::vec2> pixels{centre};
    const Engine::GameObject* look = nullptr;
    for (const Engine::Collider* collider : belt.GetGameObject().GetComponentsInChildren<Engine::Collider>())
        if (collider->IsEnabled() && collider->IsRaycastTarget && collider->GetGameObject().tag == "Arrow") {
            look = &collider->GetGameObject();
            break;
        }
    const std::optional<Engine::UiRect> drawn = look ? BoardLayoutReport::DrawnBounds(*look, camera) : std::nullopt;
    if (!drawn || !drawn->HasArea()) return pixels;
    // The arrow is not a box: the inner part of its bounds is where it is surely drawn.
    constexpr int Steps = 9;
    const glm::vec2 middle = drawn->Center();
    const glm::vec2 half = drawn->Size() * 0.35f;
    std::vector<glm::vec2> grid;
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j)
            grid.push_back(middle + half * glm::vec2(static_cast<float>(2 * i - (Steps - 1)) / (Steps - 1),
                                                     static_cast<float>(2 * j - (Steps - 1)) / (Steps - 1)));
    std::stable_sort(grid.begin(), grid.end(), [&](glm::vec2 a, glm::vec2 b) {
        return glm::dot(a - centre, a - centre) < glm::dot(b - centre, b - centre);
    });
    pixels.insert(pixels.end(), grid.begin(), grid.end());
    return pixels;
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
        return;
    }
    // Another belt's press area may reach over this arrow: a finger there moves that belt, so
    // the press goes to a part of the arrow this belt itself takes, or is not made.
    const Engine::EventSystem& events = world.Service<Engine::EventSystem>();
    for (const glm::vec2 candidate : ArrowPixels(*belt, *camera, *pixel)) {
        if (!FingerAim::IsOnScreen(world, candidate) || events.IsPointerOverUI(candidate)) continue;
        if (BeltTakingPress(world, candidate) == index) {
            aim.pixel = candidate;
            return;
        }
    }
    aim.pixel.reset();
    const int taker = BeltTakingPress(world, *pixel);
    aim.refusal = arrow + ", and no part of it takes the press: " +
                  (taker >= 0 ? "belt " + std::to_string(taker) + "'s press area covers it, so that belt would move"
                              : std::string("the game's ray reaches no belt's press area there"));
}

// Whether a control on the object would answer a press: a disabled button looks pressable to a
// scenario but does nothing for a player.
bool IsControlInteractable(const Engine::GameObject& object) {
    if (const auto* button = object.GetComponent<Engine::Button>(); button && !button->IsInteractable()) return false;
    if (const auto* slider = object.GetComponent<Engine::Slider>(); slider && !slider->IsInteractable()) return false;
    if (const auto* field = object.GetComponent<Engine::InputField>(); field && !field->IsInteractable()) return false;
    return Engine::CanvasGroup::IsInteractableFor(object);
}

// The screen an element belongs to: its nearest ancestor (itself included) carrying a canvas group.
const Engine::GameObject* ScreenOf(const Engine::GameObject& object) {
    for (const Engine::GameObject* at = &object; at; at = at->Parent())
        if (at->GetComponent<Engine::CanvasGroup>()) return at;
    return nullptr;
}

// Whether the element, or what lies between it and its screen, is still scaled down: an entrance
// grows it from nothing, and until it has grown its own screen's backdrop takes the press.
bool IsGrowingIn(const Engine::GameObject& object, const Engine::GameObject& screen) {
    for (const Engine::GameObject* at = &object; at && at != &screen; at = at->Parent()) {
        const glm::vec3 scale = at->LocalScale();
        if (scale.x < 0.999f || scale.y < 0.999f) return true;
    }
    return false;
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
    // A hidden screen stays active, faded out and letting the pointer through: a player sees
    // none of it, so its buttons are not there to press.
    if (!Engine::CanvasGroup::IsBlockingPointerFor(*object)) {
        aim.missing = "the UI element is not shown (its screen is hidden)";
        return;
    }
    if (!IsControlInteractable(*object)) {
        aim.missing = "the UI element is not interactable";
        return;
    }
    const glm::vec2 centre = object->GetComponent<Engine::RectTransform>()->ScreenCenter();
    const std::string where = CommandLine::Shown(name) + "'s centre is at " + Point(centre);
    if (!FingerAim::IsOnScreen(world, centre)) {
        aim.refusal = where + ", outside the " + Screen(world) + " screen";
        return;
    }
    const std::vector<Engine::GameObject*> hits = world.Service<Engine::EventSystem>().RaycastAll(centre);
    if (hits.empty()) {
        // Nothing of the interface is drawn there: the press would fall through to the board.
        aim.missing = "the UI element is not shown (nothing is drawn at its centre)";
        return;
    }
    // A press there reaches the element when the topmost thing hit is the element, a part of it
    // (its face, its label) or what it is a part of (the button of a caption).
    if (!IsWithin(*hits.front(), *object) && !IsWithin(*object, *hits.front())) {
        const Engine::GameObject* screen = ScreenOf(*object);
        if (screen && IsWithin(*hits.front(), *screen) && IsGrowingIn(*object, *screen))
            aim.refusal = CommandLine::Shown(name) + " is not shown yet (its screen is still animating in); its centre " +
                          Point(centre) + " is under the UI element " + Named(*hits.front());
        else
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
