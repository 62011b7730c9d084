#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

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
    // From the widest, which reads best, to the narrowest.
    static const std::vector<Layout>& Layouts();
    // Kept between the card and the board, and between the card and the screen's edges.
    static constexpr float Gap = 24.0f;

    Engine::Ref<Engine::RectTransform> title;
    Engine::Ref<Engine::RectTransform> body;
    Engine::Ref<Engine::RectTransform> hint;
    std::vector<Engine::Ref<TutorialPointer>> marks;
    // The card's middle when that spot is free, in reference units from the top of the screen
    // (when `IsHomeAtTop`) or from its bottom.
    float homeDistance = 430.0f;
    bool IsHomeAtTop = true;

    // Places the card now.
    void Place();
    // The layout in use, an index into Layouts().
    size_t LayoutIndex() const { return layoutIndex; }

protected:
    void OnEnable() override { Place(); }
    void Update() override { Place(); }

private:
    std::vector<Engine::UiRect> Obstacles() const;
    void Apply(size_t layout, glm::vec2 centre);

    std::vector<Engine::UiRect> placedFor;
    std::optional<glm::vec2> placedScreen;
    size_t layoutIndex = 0;
};

} // namespace Sortwell
