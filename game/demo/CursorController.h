#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

// A visible pointer for screen recordings: a picture that follows the mouse or touch and gives a
// small pulse on every press. It starts hidden; the C key shows and hides it.
//
// Put it on an object directly under the object that carries the canvas: the pointer is built
// beside it, as the canvas's last child, so it draws over the screens built before it.
class CursorController : public Engine::Component {
public:
    // --- editor values ---
    Engine::SpritePtr cursorTexture;
    // Size factor of the picture.
    float normalScale = 1.0f;
    // Where the picture's hot spot sits from its left edge, in tenths of a texture pixel at
    // normal scale: the pointer position lands 10 * offsetX * normalScale from the left edge,
    // on the top edge.
    float offsetX = 45.0f;

    // --- built before the first frame ---
    Engine::Ref<Engine::RectTransform> cursorRect;
    // A press pulse is running.
    bool IsClicked = false;
    // The pointer's size in canvas reference units; (1, 1) until the pointer is built.
    glm::vec2 _size{1.0f, 1.0f};
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    // The screen pixel the picture's centre goes to for a pointer at `pointer` (pixels from the
    // bottom-left). The offsets are reference units, so they are turned into pixels with the
    // canvas scale; the picture's hot spot then lands on the pointer on any screen size.
    glm::vec2 CursorPixel(glm::vec2 pointer) const;

protected:
    void Start() override;
    void Update() override;

private:
    void Pulse();
    Engine::Tween pulse;
};

} // namespace Sortwell
