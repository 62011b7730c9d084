#pragma once
#include <cstddef>
#include <vector>

namespace Sortwell {

// What decides where a send's cups are offered first, for a tray line (cups in its front tray)
// or a waiting slot (cups it holds).
struct RoutingKey {
    int held = 0;
    float x = 0.0f;  // world x of the line or slot
};

// The order in which a send offers its cups: fullest first, so a send finishes what is begun
// before it starts anything new; among equals the one standing further left; among those the
// order of the list. Indexes into `keys`. The game and the solver's model of it both route by
// this, so the model cannot drift from the game.
std::vector<std::size_t> RoutingOrder(const std::vector<RoutingKey>& keys);

} // namespace Sortwell
