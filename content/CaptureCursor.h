#pragma once
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/demo/CursorController.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The capture pointer of the game's scenes: an outlined arrow drawn in code, and the controller
// that shows it over a scene's interface (hidden until the C key).
class CaptureCursor {
public:
    // The arrow: white with a dark outline and a soft shadow, tip at the top-left corner.
    static Engine::SpritePtr Picture();
    // How far the arrow's tip lies from the picture's left edge, in texture pixels.
    static float TipX();

    // Adds the pointer over the canvas of `canvasObject` (a controller object under it, which
    // builds the pointer beside itself before its first frame).
    static CursorController& AddTo(Engine::World& world, Engine::GameObject& canvasObject);
    // The same over the canvas that holds the UI manager's screens.
    static CursorController* AddTo(Engine::World& world, UISystems::UIManager& ui);
};

} // namespace Sortwell
