#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "apps/shared/ScheduledPress.h"

namespace Engine {
class World;
}

namespace Sortwell::Apps {

// Where a scripted press lands, decided when it is due, and whether a finger could make it
// there. A finger presses a point of the screen and whatever is drawn topmost there takes it, so
// a press aimed at a belt's arrow or a named button is refused when that target lies off the
// screen or another control covers it: a scenario that passes is then one a player could play.
struct FingerAim {
    // Set when the press is to be made: the point, origin bottom-left, y up.
    std::optional<glm::vec2> pixel;
    // The topmost UI element at the point, if any.
    std::string over;
    // The target is not there at this moment (no such belt; the element is inactive, on a hidden
    // screen or not interactable): the press is not made and the run goes on.
    std::string missing;
    // No finger could make this press: the run stops with a message.
    std::string refusal;

    static FingerAim For(Engine::World& world, const ScheduledPress& press);
    // Whether the point lies on the world's screen.
    static bool IsOnScreen(const Engine::World& world, glm::vec2 pixel);
};

} // namespace Sortwell::Apps
