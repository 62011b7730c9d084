#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Sortwell {

// Keeps a tutorial mark (a pointing hand, a frame) on the thing it points at. The target is
// asked for every frame while the mark shows, so the mark follows the board through the camera
// fit and onto whatever screen shape the game runs on. The mark's pivot is the point that
// touches the target: the fingertip of a hand, the middle of a frame.
class TutorialPointer : public Engine::Component {
public:
    // The screen pixel to point at (origin bottom-left); none keeps the mark where it was built.
    std::function<std::optional<glm::vec2>(Engine::World&)> target;
    // From the target to the pivot, in canvas reference units.
    glm::vec2 offset{0.0f};
    // A back-and-forth nudge, in reference units at its far end, once per `period` seconds.
    glm::vec2 nudge{0.0f};
    // A swell of the mark's scale, as a fraction, on the same beat.
    float swell = 0.0f;
    float period = 1.0f;

    // Places the mark now.
    void Follow();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override { Follow(); }

private:
    glm::vec2 builtPosition{0.0f};
    glm::vec3 builtScale{1.0f};
    double shownAt = 0.0;
};

} // namespace Sortwell
