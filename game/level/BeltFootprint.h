#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/LevelChecks.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// Where a belt of each kind stands, in the belt's own coordinates (x to the right, z away from
// the camera while the belt is unrotated, the front cup place at the origin and the row running
// away from the arrow, which stands in front of it at -z), and the area of the board that belts
// keep to. The one home of these numbers: the belt templates are built from them, the load check
// measures by them and the level generator places by them (content/BoardLayout.md gives them).
class BeltFootprint {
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

    static constexpr float Pitch = 0.6f;     // between cup places
    static constexpr float HalfWidth = 0.4f; // of a strip, either side of the places
    static constexpr float CoverInset = 0.1f; // the cover keeps this far inside the body's outer edges
    // The cups stand on the belt object's own height; the body hangs below it.
    static constexpr float SurfaceHeight = 0.0f;
    static constexpr float BodyDepth = 0.2f;
    // The cover volume spans these heights above the belt object: a belt whose body reaches
    // into it lies over this one. It starts above the surface, so neither a belt at the same
    // height nor one below can ever reach it.
    static constexpr float CoverBottom = 0.1f;
    static constexpr float CoverTop = 4.0f;
    // The arrow's collider, the press target: centre and size.
    static inline const glm::vec3 ArrowCentre{0.0f, 0.25f, -0.8f};
    static inline const glm::vec3 ArrowSize{0.8f, 0.5f, 0.6f};

    static const Shape& Of(TypeConveyorBelt type);
    // The body strips (from BodyDepth below the surface up to it) and, last, the arrow, as boxes.
    static std::vector<BoardBox> Boxes(TypeConveyorBelt type);
    // The box of the world every belt body and arrow keeps inside, once placed and turned: as
    // wide as the three tray lines stand, from just below the waiting slots down the screen,
    // three layers high.
    static BoardBox Area();
};

} // namespace Sortwell
