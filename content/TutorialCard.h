#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Sortwell {

class TutorialPointer;

// Keeps a tutorial step's card where it hides nothing the step explains: no tray, belt, cup,
// arrow or waiting slot of the level and none of the step's own marks, at any screen shape.
// The card stands at its home spot when that is free, else at the free spot nearest to it;
// where a board fills the screen's height it turns into a narrower, taller card beside it.
// Measured where the board comes to rest, so the card does not hop while the camera tweens.
class TutorialCard : public Engine::Component {
public:
    // One shape of the card and where its three labels stand in it (reference units, from the
    // card's middle).
    struct Layout {
        glm::vec2 size;
        glm::vec2 titleSize;
        float titleY;
        glm::vec2 bodySize;
        float bodyY;
        glm::vec2 hintSize;
        float hintY;
    };
    // The card's widths, from the widest, which reads best, to the narrowest.
    static const std::vector<float>& Widths();
    // Kept between the card and the board, and between the card and the screen's edges.
    static constexpr float Gap = 20.0f;
    // Kept between the card's edge and its text.
    static constexpr float Margin = 44.0f;
    // A card of this width, just tall enough for the labels' texts wrapped in it.
    static Layout LayoutFor(float width, const Engine::Text* title, const Engine::Text* body, const Engine::Text* hint);
    // How many lines `text` takes at `fontSize` wrapped into `width` (reference units), erring
    // towards one too many: letters are taken a little wider than the game's face sets them.
    static int EstimatedLines(std::string_view text, float fontSize, float width);

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> body;
    Engine::Ref<Engine::Text> hint;
    std::vector<Engine::Ref<TutorialPointer>> marks;
    // The card's middle when that spot is free, in reference units from the top of the screen
    // (when `IsHomeAtTop`) or from its bottom.
    float homeDistance = 430.0f;
    bool IsHomeAtTop = true;

    // Places the card now.
    void Place();
    // The width in use, an index into Widths().
    size_t LayoutIndex() const { return layoutIndex; }

protected:
    void OnEnable() override { Place(); }
    void Update() override { Place(); }

private:
    std::vector<Engine::UiRect> Obstacles() const;
    void Apply(const Layout& layout, glm::vec2 centre);

    std::vector<Engine::UiRect> placedFor;
    std::optional<glm::vec2> placedScreen;
    size_t layoutIndex = 0;
};

} // namespace Sortwell
