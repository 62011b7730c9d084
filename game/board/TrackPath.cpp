/*
 * Finds the marker nearest to a point and turns it into an index-by-index walk to a target marker,
 * in either direction.
 */
#include "game/board/TrackPath.h"

#include <cstddef>
#include <limits>

namespace Sortwell {

int TrackPath::ClosestIndex(const glm::vec3& point, const Markers& markers) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < markers.size(); ++i) {
        const Engine::GameObject* marker = markers[i].Get();
        if (!marker) continue;
        const float distance = glm::distance(point, marker->Position());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<glm::vec3> TrackPath::Build(const glm::vec3& from, const Markers& markers, int targetIndex) {
    std::vector<glm::vec3> points{from};
    const int count = static_cast<int>(markers.size());
    const Engine::GameObject* target = targetIndex >= 0 && targetIndex < count ? markers[static_cast<size_t>(targetIndex)].Get() : nullptr;
    if (!target) return points;
    const int c = ClosestIndex(from, markers);
    if (c >= 0 && c != targetIndex) {
        // From nearest marker 4 to target 1 this adds markers 3, 2 and 1, and the target is added
        // again below. Marker 4 is left out, so the item does not first step back to it. The sign
        // of step makes k reach targetIndex, the loop's only exit.
        const int step = c > targetIndex ? -1 : 1;
        for (int k = c + step;; k += step) {
            if (const Engine::GameObject* passed = markers[static_cast<size_t>(k)].Get())
                points.push_back(passed->Position());
            if (k == targetIndex) break;
        }
    }
    points.push_back(target->Position());
    return points;
}

} // namespace Sortwell
