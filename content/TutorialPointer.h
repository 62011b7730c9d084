#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

// Keeps a tutorial mark (a pointing hand, a frame) on the thing it points at. The target is
// asked for every frame while the mark shows, so the mark follows the board through the camera
// fit and onto whatever screen shape the game runs on. The mark's pivot is the point that
// touches the target: the fingertip of a hand, the middle of a frame.
class TutorialPointer : public Engine::Component {
public:
    // One way of standing at the target: a hand below it pointing up, or beside it pointing
    // across. Sizes and distances are canvas reference units.
    struct Pose {
        Engine::SpritePtr sprite; // none keeps the image's own
        glm::vec2 size{0.0f};
        glm::vec2 pivot{0.5f};    // the point of the rect that touches the target, as fractions
        glm::vec2 offset{0.0f};   // from the target to the pivot
        glm::vec2 nudge{0.0f};    // the back-and-forth nudge at its far end
    };

    // The screen pixel to point at (origin bottom-left); none keeps the mark where it was built.
    std::function<std::optional<glm::vec2>(Engine::World&)> target;
    // In order of preference: the first whose whole beat stays on screen, where the board comes
    // to rest, is taken; when none does, the one reaching least far off. Without poses the mark
    // keeps the size and pivot it was built with and sits on the target.
    std::vector<Pose> poses;
    // A swell of the mark's scale, as a fraction, on the same beat.
    float swell = 0.0f;
    float period = 1.0f;

    // Places the mark now.
    void Follow();
    // The pose in use, an index into `poses`.
    size_t PoseIndex() const { return poseIndex; }
    // The screen area the mark covers over its whole beat, pointing at the target as it shows
    // with the current camera; none without a target.
    std::optional<Engine::UiRect> Sweep() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override { Follow(); }

private:
    std::optional<Engine::UiRect> SweepOf(const Pose& pose, glm::vec2 pixel) const;
    void Wear(const Pose& pose);
    size_t ChoosePose();

    glm::vec2 builtPosition{0.0f};
    glm::vec3 builtScale{1.0f};
    size_t poseIndex = 0;
    double shownAt = 0.0;
};

} // namespace Sortwell
