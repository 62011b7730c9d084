#pragma once

namespace Sortwell {

// What the game keeps for the life of the process, outside any scene: the interface hub's
// screen state, coin balance, first-screen decision, channels and events, the shown "Symbols"
// switch, every single-instance service's `instance` and the made-once flag of the start-up
// holder. Reset puts all of it back as a fresh process has it; tests and anything that starts
// the game over in the same process (a tool playing many levels) call it between runs, with no
// world running.
class GameProcess {
public:
    static void Reset();
};

} // namespace Sortwell
