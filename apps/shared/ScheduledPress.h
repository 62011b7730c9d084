#pragma once
#include <string>

#include <glm/glm.hpp>

namespace Sortwell::Apps {

// A press a command line asks for at a moment of game time: on a belt's arrow, on a pixel, or
// on a UI element by name. Where it lands is decided when it is due (FingerAim), because the
// board and the screens move meanwhile.
struct ScheduledPress {
    enum class Kind { Pixel, BeltArrow, UiElement };

    // Coordinates past this are refused as they are read; no screen is that large, and the
    // value must stay a safe window coordinate.
    static constexpr double LargestCoordinate = 65535.0;

    double time = 0.0;
    Kind kind = Kind::Pixel;
    int belt = -1;          // BeltArrow: index into the game manager's belts
    glm::vec2 pixel{0.0f};  // Pixel: screen point, origin bottom-left, y up
    std::string objectName; // UiElement: "Name", or "Parent/Name" and longer paths
    std::string argument;   // as written, for traces and messages

    // The option that asked for it, as a message names it: "--tap" or "--click".
    std::string OptionName() const { return kind == Kind::UiElement ? "--click" : "--tap"; }

    // "SECONDS:belt=I" or "SECONDS:X,Y". Returns an empty text, or what is wrong with the value.
    static std::string ParseTap(const std::string& value, ScheduledPress& out);
    // "SECONDS:NAME".
    static std::string ParseClick(const std::string& value, ScheduledPress& out);
};

} // namespace Sortwell::Apps
