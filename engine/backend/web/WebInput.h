#pragma once
#include <string>

#include <emscripten/html5.h>
#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace Engine {
class InputField;
class World;
} // namespace Engine

namespace Engine::Backend {

// The page's touches, mouse and keys as the engine's input: the first finger on the canvas, or
// the left mouse button, is the pointer, in drawable pixels from the bottom-left corner; keys
// go to the game, and typed characters to a focused text field.
class WebInput {
public:
    explicit WebInput(World& world);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Starts listening on the canvas (a CSS selector) and, for keys, on the window.
    void Attach(const std::string& canvasSelector);
    void Detach();
    // The canvas's size in CSS pixels and in drawable pixels, for turning one into the other.
    void SetSizes(glm::vec2 cssSize, glm::ivec2 drawableSize);

    // Which game key a KeyboardEvent.code names; Key::None for the rest.
    static Key MapCode(const std::string& code);

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    glm::vec2 ToPixel(long x, long y) const;
    InputField* FocusedField() const;

    World& world;
    std::string canvas;
    glm::vec2 cssSize{1.0f};
    glm::ivec2 drawableSize{1};
    bool HasActiveFinger = false;
    long activeFinger = 0;
    bool IsMouseDown = false;
    bool IsAttached = false;
};

} // namespace Engine::Backend
