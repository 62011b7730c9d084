/*
 * Translates the browser's touch, mouse and key events into the engine's Input, and into typed
 * text while a text field has focus. Attach registers static callbacks that carry this object as
 * user data, so it must stay at its address until Detach, which the destructor calls. Pointer
 * positions are converted with the sizes last given to SetSizes. The mouse handler ignores presses
 * and moves while a finger holds the pointer. A handler that returns EM_TRUE keeps the browser
 * from its default action.
 */
#include "engine/backend/web/WebInput.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace Engine::Backend {

WebInput::WebInput(World& world) : world(world) {}

WebInput::~WebInput() { Detach(); }

void WebInput::Attach(const std::string& canvasSelector) {
    // Detach needs the old selector to find its handlers, so it runs before canvas is overwritten.
    Detach();
    canvas = canvasSelector;
    const char* target = canvas.c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebInput::OnMouse);
    // Moves and releases are followed past the canvas's edge, as a held button is.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    IsAttached = true;
}

void WebInput::Detach() {
    // A null callback removes a handler; an object that never attached has none of its own to
    // remove.
    if (!IsAttached) return;
    const char* target = canvas.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    IsAttached = false;
}

void WebInput::SetSizes(glm::vec2 newCssSize, glm::ivec2 newDrawableSize) {
    // Keeping both sizes at 1 or more spares ToPixel a division by zero when the canvas is laid
    // out with no size.
    cssSize = glm::max(newCssSize, glm::vec2(1.0f));
    drawableSize = glm::max(newDrawableSize, glm::ivec2(1));
}

glm::vec2 WebInput::ToPixel(long x, long y) const {
    // The browser counts y down from the top, the engine up from the bottom. With a 400x800 CSS
    // canvas and 800x1600 drawable pixels, (100, 200) becomes (200, 1200).
    const glm::vec2 scale = glm::vec2(drawableSize) / cssSize;
    return {static_cast<float>(x) * scale.x, static_cast<float>(drawableSize.y) - static_cast<float>(y) * scale.y};
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    auto& self = *static_cast<WebInput*>(userData);
    Input& input = self.world.Service<Input>();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are down but did not change in this event.
        if (!touch.isChanged) continue;
        const glm::vec2 pixel = self.ToPixel(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Only a touch start claims the pointer, so a second finger is ignored, and it does
            // not take over when the first one lifts.
            if (self.HasActiveFinger) continue;
            self.HasActiveFinger = true;
            self.activeFinger = touch.identifier;
            input.FeedPointerDown(pixel);
        } else if (self.HasActiveFinger && touch.identifier == self.activeFinger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.FeedPointerMove(pixel);
            } else {
                // Touch end and touch cancel both come here, so a cancelled touch cannot leave the
                // pointer held down.
                self.HasActiveFinger = false;
                input.FeedPointerUp(pixel);
            }
        }
    }
    // Handled here: the browser neither scrolls, nor zooms, nor sends the same press again as a
    // mouse click.
    return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    auto& self = *static_cast<WebInput*>(userData);
    Input& input = self.world.Service<Input>();
    const glm::vec2 pixel = self.ToPixel(event->targetX, event->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button != 0 || self.HasActiveFinger) return EM_FALSE;
        self.IsMouseDown = true;
        input.FeedPointerDown(pixel);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (self.HasActiveFinger) return EM_FALSE;
        input.FeedPointerMove(pixel);
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // A release counts only after a press taken on the canvas; one that began elsewhere on the
        // page gives no pointer-up.
        if (event->button != 0 || !self.IsMouseDown) return EM_FALSE;
        self.IsMouseDown = false;
        input.FeedPointerUp(pixel);
        return EM_TRUE;
    default: return EM_FALSE;
    }
}

EM_BOOL WebInput::OnKey(int /*type*/, const EmscriptenKeyboardEvent* event, void* userData) {
    auto& self = *static_cast<WebInput*>(userData);
    // The browser's own shortcuts (reload, zoom, developer tools) stay the browser's.
    if (event->ctrlKey || event->metaKey || event->altKey) return EM_FALSE;
    // The code names the physical key whatever the keyboard layout, which suits game keys; the key
    // is the text it produces, which suits typing.
    const std::string code = event->code;
    const std::string key = event->key;
    // Named keys such as "Shift" or "F1" must not be typed. The test takes a single ASCII
    // character, or up to four bytes starting at 0x80 or above, the length of one UTF-8 character:
    // "a" and "é" pass, "F1" does not. Typing does not end the handler, so Enter in a field also
    // reaches the game as Key::Return.
    if (InputField* field = self.FocusedField()) {
        // Editing keys repeat while held, as in any text box; the game's own keys do not.
        if (code == "Backspace") field->TypeText("\b");
        else if (code == "Enter" || code == "NumpadEnter") field->TypeText("\n");
        else if (!key.empty() && key.size() <= 4 && static_cast<unsigned char>(key[0]) >= 0x20 && key != "Dead" &&
                 (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0x80))
            field->TypeText(key);
    }
    if (event->repeat) return EM_FALSE;
    const Key mapped = MapCode(code);
    // Unmapped keys are left to the browser.
    if (mapped == Key::None) return EM_FALSE;
    self.world.Service<Input>().FeedKeyDown(mapped);
    // Space and the arrows would otherwise scroll the page.
    return EM_TRUE;
}

InputField* WebInput::FocusedField() const {
    // FindService allows for a world with no event system, which then counts as no focused field.
    const EventSystem* events = world.FindService<EventSystem>();
    return events ? events->FocusedField() : nullptr;
}

Key WebInput::MapCode(const std::string& code) {
    // This needs the letters, and likewise the digits, to stay consecutive in Key: "KeyC" is
    // Key::A + 2 and "Digit7" is Key::Digit0 + 7.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    if (code == "Space") return Key::Space;
    if (code == "Enter" || code == "NumpadEnter") return Key::Return;
    if (code == "Escape") return Key::Escape;
    if (code == "Backspace") return Key::Backspace;
    if (code == "Tab") return Key::Tab;
    if (code == "ArrowLeft") return Key::Left;
    if (code == "ArrowRight") return Key::Right;
    if (code == "ArrowUp") return Key::Up;
    if (code == "ArrowDown") return Key::Down;
    return Key::None;
}

} // namespace Engine::Backend
