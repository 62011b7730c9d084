#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
}

namespace Sortwell {

class SortwellGameManager;

// Frames each level to itself. Once the board is built, and again whenever the screen changes
// shape, it moves the camera (keeping its pitch) so the level's trays, belts and waiting slots
// fill the screen between the heads-up display and a bottom margin, and gives every belt's
// arrow a press area a finger can hit. It fits for the field of view the board's camera tween
// ends on, so the level settles into its frame as that tween runs.
//
// Sizes are canvas reference units of the 1080 x 1920 screen, so a margin or a target is the
// same share of any screen.
class LevelFraming : public Engine::Component {
public:
    static constexpr float SideMargin = 24.0f;
    // Room under the lowest arrows for the tutorial's hand, which points up at them from below.
    static constexpr float BottomMargin = 160.0f;
    static constexpr float DisplayGap = 24.0f;    // between the display's lowest element and the board
    static constexpr float MaxCupWidth = 120.0f;  // a small level is not blown up past this
    static constexpr float MinPressSize = 104.0f; // a little over the 96 a fingertip needs, for tilt

    // Where a camera of this rotation and field of view must stand for `points` to fill `area`
    // (pixels, origin bottom-left) of a `screen`-sized view, centred in it, without one world
    // unit at the points' middle growing past `maxPixelsPerUnit`. Starts from `start`.
    static glm::vec3 FitPosition(const std::vector<glm::vec3>& points, glm::quat rotation, float fieldOfView,
                                 glm::vec2 screen, Engine::UiRect area, float maxPixelsPerUnit, glm::vec3 start);

    // Fits the camera and the press areas to the board now.
    void Fit();
    // Whether this arrow's press area was drawn back off the arrow of a belt under it, and may
    // so be smaller than a fingertip.
    bool IsGivingWay(const Engine::GameObject& arrow) const;

protected:
    void Update() override;

private:
    float ReferenceUnit() const;
    Engine::UiRect FreeArea() const;
    std::vector<glm::vec3> BoardPoints(const SortwellGameManager& manager) const;
    void FitPressAreas(const SortwellGameManager& manager, const Engine::Camera& camera);

    std::vector<Engine::Ref<Engine::GameObject>> givingWay;
    glm::ivec2 fittedScreen{0};
    bool IsFitted = false;
};

} // namespace Sortwell
