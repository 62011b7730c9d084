#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Sortwell {

// The look shared by every screen of the game: colours, rounded panels, raised buttons, labels
// and the coin counter. Sizes are in canvas reference units of a 1080 x 1920 portrait screen.
class UiStyle {
public:
    static constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

    // --- colours ---
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Ink{0.15f, 0.17f, 0.30f, 1.0f};         // text on light cards
    static constexpr glm::vec4 Dim{0.06f, 0.08f, 0.20f, 0.72f};       // behind pop-up screens
    static constexpr glm::vec4 Card{0.99f, 0.97f, 0.93f, 1.0f};
    static constexpr glm::vec4 Night{0.13f, 0.19f, 0.40f, 1.0f};      // loading and menu sky
    // Button faces are deep enough for white captions to read at 3:1 or better.
    static constexpr glm::vec4 Go{0.15f, 0.58f, 0.26f, 1.0f};         // play, next
    static constexpr glm::vec4 GoEdge{0.08f, 0.40f, 0.16f, 1.0f};
    static constexpr glm::vec4 Again{0.86f, 0.42f, 0.06f, 1.0f};      // retry
    static constexpr glm::vec4 AgainEdge{0.62f, 0.28f, 0.04f, 1.0f};
    static constexpr glm::vec4 Tool{0.20f, 0.46f, 0.90f, 1.0f};       // settings
    static constexpr glm::vec4 ToolEdge{0.11f, 0.29f, 0.64f, 1.0f};
    static constexpr glm::vec4 Gold{1.0f, 0.80f, 0.18f, 1.0f};
    static constexpr glm::vec4 GoldEdge{0.86f, 0.55f, 0.08f, 1.0f};
    static constexpr glm::vec4 Ribbon{0.93f, 0.30f, 0.40f, 1.0f};
    static constexpr glm::vec4 RibbonEdge{0.70f, 0.16f, 0.26f, 1.0f};
    static constexpr glm::vec4 Socket{0.80f, 0.78f, 0.74f, 1.0f};     // an unearned star
    static constexpr glm::vec4 Pill{0.05f, 0.08f, 0.20f, 0.45f};      // behind small counters

    // The caption colour that reads on a face of this colour: white where it stands out at
    // 3:1 or better, else the dark ink (on gold, say).
    static glm::vec4 TextOn(glm::vec4 face);

    // A rounded-rectangle sprite drawn by the renderer; one per radius, shared.
    static Engine::SpritePtr Rounded(float radius);

    // Places an object by one anchor point, its pivot in the middle.
    static Engine::RectTransform& Place(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size);
    // A child filling its parent, with margins (left, bottom, right, top).
    static Engine::GameObject& Filling(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                       glm::vec4 margins = glm::vec4(0.0f));

    // A rounded panel. Decorations leave the pointer to what is below unless asked otherwise.
    static Engine::Image& Panel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius,
                                bool takesPointer = false);
    // A full-screen backdrop that takes the pointer, so nothing under its screen reaches the board.
    static Engine::Image& Backdrop(Engine::World& world, Engine::GameObject& parent, glm::vec4 color);

    // A label that never takes the pointer (labels are read, not pressed).
    static Engine::Text& Label(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                               const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               float fontSize, glm::vec4 color = White);

    // A raised button: a rounded face on a darker lip, a caption, and a slight shrink while held.
    static Engine::Button& RaisedButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                        const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size, glm::vec4 face, glm::vec4 edge, std::function<void()> action);

    // A coin counter: a dark pill holding a coin and the named label, which shows the balance.
    static Engine::Text& CoinCounter(Engine::World& world, Engine::GameObject& parent, const std::string& labelName,
                                     glm::vec2 anchor, glm::vec2 position, glm::vec4 pill = Pill);
};

} // namespace Sortwell
