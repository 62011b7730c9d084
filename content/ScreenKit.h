#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// Small pieces every screen builder of the game scene uses: anchors, the top-bar height, the
// gear button, the row of cup colours, and safe bindings of buttons to UI manager operations.
class ScreenKit {
public:
    static constexpr glm::vec2 TopLeft{0.0f, 1.0f};
    static constexpr glm::vec2 Top{0.5f, 1.0f};
    static constexpr glm::vec2 TopRight{1.0f, 1.0f};
    static constexpr glm::vec2 Centre{0.5f, 0.5f};
    static constexpr glm::vec2 Bottom{0.5f, 0.0f};
    // Labels of the top bar sit this far below the top edge.
    static constexpr float BarY = -110.0f;

    // Calls a screen operation on the UI manager if it is still there.
    static std::function<void()> Call(UISystems::UIManager& ui, void (UISystems::UIManager::*operation)());
    // Grows in place each time its screen is shown. Not for the in-game overlay: a reloaded scene
    // comes up showing it without showing it anew, and the element would stay shrunk to nothing.
    static void PopIn(Engine::GameObject& object, float delay);
    // The round gear in the top-right corner.
    static Engine::Button& GearButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                      std::function<void()> action);
    // A row of the seven cup colours: the game's signature.
    static void ColourRow(Engine::World& world, Engine::GameObject& parent, glm::vec2 position, float pitch,
                          glm::vec2 dot);
};

} // namespace Sortwell
