#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Sortwell {

// The way belts step their cups and tray lines slide their trays: along the markers of a track
// rather than straight across, so an item follows the track's bends.
class TrackPath {
public:
    using Markers = std::vector<Engine::Ref<Engine::GameObject>>;

    // Index of the marker nearest to the point; a later marker wins only when strictly nearer,
    // so ties go to the lowest index. Missing markers are skipped; -1 when there is none.
    static int ClosestIndex(const glm::vec3& point, const Markers& markers);

    // The points from `from` to marker `targetIndex`: the start, every marker after the nearest
    // one up to and including the target, then the target once more (so a path of two points
    // when the item already stands at its marker). Without a target marker, only the start.
    static std::vector<glm::vec3> Build(const glm::vec3& from, const Markers& markers, int targetIndex);
};

} // namespace Sortwell
