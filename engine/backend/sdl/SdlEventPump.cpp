/*
 * Translates SDL mouse, finger, key and text events into calls on the world's Input service and on
 * the focused text field. Handle picks the route by event type, and positions pass through
 * WindowToPixel or TouchToPixel first, which depend on the sizes last given to SetSizes. The one
 * state kept between events is which finger acts as the pointer.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace Engine::Backend {

SdlEventPump::SdlEventPump(World& world) : world(world) {}

void SdlEventPump::SetSizes(glm::ivec2 newWindowSize, glm::ivec2 newDrawableSize) {
    // Each side is at least 1 because both sizes serve as divisors in the conversions below.
    windowSize = glm::max(newWindowSize, glm::ivec2(1));
    drawableSize = glm::max(newDrawableSize, glm::ivec2(1));
}

glm::vec2 SdlEventPump::WindowToPixel(float x, float y) const {
    // With an 800x600 window and a 1600x1200 drawable the scale is 2, so the mouse at (100, 50)
    // becomes (200, 1100).
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    return {x * scale.x, static_cast<float>(drawableSize.y) - y * scale.y};
}

glm::vec2 SdlEventPump::TouchToPixel(float x, float y) const {
    // Fractions need no window size: (0.25, 0.25) on a 1600x1200 drawable becomes (400, 900).
    return {x * static_cast<float>(drawableSize.x), (1.0f - y) * static_cast<float>(drawableSize.y)};
}

glm::vec2 SdlEventPump::PixelToWindow(glm::vec2 pixel) const {
    const glm::vec2 scale = glm::vec2(windowSize) / glm::vec2(drawableSize);
    // The flip comes before the scaling, since pixel.y is in drawable units.
    return {pixel.x * scale.x, (static_cast<float>(drawableSize.y) - pixel.y) * scale.y};
}

// True means consumed, not acted on: right clicks, extra fingers and unmapped keys return true as
// well.
bool SdlEventPump::Handle(const SDL_Event& event) {
    Input& input = world.Service<Input>();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; the mouse copies SDL makes of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input.FeedPointerDown(WindowToPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        else
            input.FeedPointerUp(WindowToPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        input.FeedPointerMove(WindowToPixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
    case SDL_FINGERDOWN:
        if (HasActiveFinger) return true;
        HasActiveFinger = true;
        activeFinger = event.tfinger.fingerId;
        input.FeedPointerDown(TouchToPixel(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        if (HasActiveFinger && event.tfinger.fingerId == activeFinger)
            input.FeedPointerMove(TouchToPixel(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERUP:
        // Another finger lifting must not release the pointer. After the active one lifts, a
        // finger still resting stays ignored until it touches down again.
        if (!HasActiveFinger || event.tfinger.fingerId != activeFinger) return true;
        HasActiveFinger = false;
        input.FeedPointerUp(TouchToPixel(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_KEYDOWN:
        // Editing keys repeat while held, as in any text box; the game's own keys do not.
        if (InputField* field = FocusedField()) {
            // SDL sends no text event for these keys, so they are typed as control characters
            // here; printable text comes through SDL_TEXTINPUT.
            if (event.key.keysym.sym == SDLK_BACKSPACE) field->TypeText("\b");
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) field->TypeText("\n");
        }
        if (event.key.repeat) return true;
        // Input gets the key even while a field has focus, so one Backspace press reaches both.
        if (Key key = MapKey(event.key.keysym.sym); key != Key::None) input.FeedKeyDown(key);
        return true;
    case SDL_TEXTINPUT:
        if (InputField* field = FocusedField()) field->TypeText(event.text.text);
        return true;
    default:
        return false;
    }
}

InputField* SdlEventPump::FocusedField() const {
    const EventSystem* events = world.FindService<EventSystem>();
    return events ? events->FocusedField() : nullptr;
}

Key SdlEventPump::MapKey(SDL_Keycode key) {
    // SDL letter and digit codes are consecutive, and Key must keep the same order: SDLK_c is
    // Key::A plus 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    switch (key) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
    }
}

} // namespace Engine::Backend
