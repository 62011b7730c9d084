#pragma once
#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace Engine {
class InputField;
class World;
}

namespace Engine::Backend {

// Turns SDL's input events into the engine's pointer and keys. SDL reports mouse positions in
// window coordinates from the top-left, and touches as fractions of the window; the engine
// wants drawable pixels from the bottom-left, y up, which differ on high-DPI screens. Typed
// text goes to the text field in focus.
class SdlEventPump {
public:
    explicit SdlEventPump(World& world);

    // Window and drawable sizes, kept current by the platform on every resize.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    // Handles one event; returns false for events that are not input (left to the caller).
    bool Handle(const SDL_Event& event);

    glm::vec2 WindowToPixel(float x, float y) const;
    glm::vec2 TouchToPixel(float x, float y) const;
    // The window coordinates of a drawable pixel: the inverse of WindowToPixel.
    glm::vec2 PixelToWindow(glm::vec2 pixel) const;

    static Key MapKey(SDL_Keycode key);

private:
    // The text field being edited, which takes typed text, Backspace and Return.
    InputField* FocusedField() const;

    World& world;
    glm::ivec2 windowSize{1, 1};
    glm::ivec2 drawableSize{1, 1};
    // The touch that acts as the pointer: the first one down, until it lifts.
    bool HasActiveFinger = false;
    SDL_FingerID activeFinger = 0;
};

} // namespace Engine::Backend
