/*
 * Sorts indexes instead of the keys, so callers can apply the result to their own list of lines or
 * slots.
 */
#include "game/board/RoutingOrder.h"

#include <algorithm>
#include <numeric>

namespace Sortwell {

std::vector<std::size_t> RoutingOrder(const std::vector<RoutingKey>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        if (keys[a].held != keys[b].held) return keys[a].held > keys[b].held;
        // With held 2, 5, 2 at x 3, 9, 1 the order is 1, 2, 0.
        return keys[a].x < keys[b].x;
    });
    return order;
}

} // namespace Sortwell
