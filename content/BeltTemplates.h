#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
#include "game/level/BeltFootprint.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// The conveyor belt templates, one per TypeConveyorBelt. In the belt's own coordinates (x to
// the right, z away from the camera while the belt is unrotated) the front cup place is at the
// origin and the row runs away from the arrow, which stands in front of it at -z.
//
//   <root>        ConveyorBelt, PhysicsBody
//     Track/Place<i>            cup places, front first (positions)
//     CupSlots/CupSlot<i>       pre-placement markers (cupSlots)
//     Body/Strip<k>             colliders tagged "ConveyorBelt", the belt's footprint
//     Cover                     CheckTrigger with one trigger box per strip, above the belt
//     Direction                 direction marker (_directionObj)
//     ArrowMount/ArrowPivot/Arrow   collider tagged "Arrow" with its ClickEffect
//       Arrow/ArrowLook         what the press effect moves
//
// Only the arrows and the cups are hit by taps: the body and the cover stay out of ray queries,
// so a belt lying over another never swallows a press meant for something else.
class BeltTemplates {
public:
    // The shapes and sizes are the level data's own (BeltFootprint); the templates build on them.
    using Strip = BeltFootprint::Strip;
    using Shape = BeltFootprint::Shape;
    static constexpr float SurfaceHeight = BeltFootprint::SurfaceHeight;
    static constexpr float BodyDepth = BeltFootprint::BodyDepth;
    // A shrinking belt scales its cover volume towards its own surface, never below it.
    static constexpr float CoverBottom = BeltFootprint::CoverBottom;
    static constexpr float CoverTop = BeltFootprint::CoverTop;
    static inline const glm::vec3 ArrowCentre = BeltFootprint::ArrowCentre;
    static inline const glm::vec3 ArrowSize = BeltFootprint::ArrowSize;

    static const Shape& ShapeOf(TypeConveyorBelt type) { return BeltFootprint::Of(type); }
    static Engine::Template For(TypeConveyorBelt type);
    // One per TypeConveyorBelt value, indexed by the value.
    static std::vector<Engine::Template> All();
};

} // namespace Sortwell
