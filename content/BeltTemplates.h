#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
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
    // A rectangle of the footprint in the belt's x-z plane.
    struct Strip {
        float minX, maxX, minZ, maxZ;
    };
    struct Shape {
        std::string name;
        std::vector<glm::vec2> places; // (x, z) of each cup place, front first
        std::vector<Strip> body;       // what a belt lying over another puts into its cover
        std::vector<Strip> cover;      // where a belt above must reach to cover this one
    };

    // The cups stand on the belt object's own height; the body hangs below it.
    static constexpr float SurfaceHeight = 0.0f;
    static constexpr float BodyDepth = 0.2f;
    // The cover volume of a belt spans these heights above the belt object: a belt whose body
    // reaches into it lies over this one. It starts above the surface, and a shrinking belt
    // scales it towards its own surface, never below: so neither a belt at the same height nor
    // one below can ever reach it, even while it vanishes.
    static constexpr float CoverBottom = 0.1f;
    static constexpr float CoverTop = 4.0f;
    // The arrow's collider: centre and size in the belt's coordinates.
    static inline const glm::vec3 ArrowCentre{0.0f, 0.25f, -0.8f};
    static inline const glm::vec3 ArrowSize{0.8f, 0.5f, 0.6f};

    static const Shape& ShapeOf(TypeConveyorBelt type);
    static Engine::Template For(TypeConveyorBelt type);
    // One per TypeConveyorBelt value, indexed by the value.
    static std::vector<Engine::Template> All();
};

} // namespace Sortwell
