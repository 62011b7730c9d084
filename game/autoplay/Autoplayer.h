#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/autoplay/BoardModel.h"
#include "game/autoplay/Solver.h"

namespace Sortwell {

class SortwellGameManager;

// Plays the level on the board the way a patient player would: it waits until nothing on the
// board moves, reads the board, picks the next belt from a winning line of presses (or, when
// none is found, the best-looking single press) and presses that belt's arrow through the
// pointer, so the press takes the same road as a finger. A tutorial hint is tapped away first.
// Add it to any object of the game scene. It switches itself off (the component's own enabled
// flag) when it gives up; switched off, it presses nothing.
class Autoplayer : public Engine::Component {
public:
    // Time the board must stay still before the next press. Longer than the board's half-second
    // check, so waiting cups have had their chance to move on.
    float settleSeconds = 0.6f;
    // After a send that left cups behind: the board sends those again by itself two seconds on.
    float partialSettleSeconds = 2.6f;
    // Work allowed for one plan; a board that cannot be won costs the whole of it, in one frame.
    std::size_t nodeLimit = 20000;

    // The finger that makes the presses: given the belt (or -1 for a press that only takes a
    // hint away) and the pixel, it presses and answers whether it did. Unset, the presses go
    // straight to the world's pointer. A host that checks and records every press (the scenario
    // runner) puts its own here, so these presses take the same road as a scripted tap; the
    // host outlives the world the autoplayer lives in.
    std::function<bool(int belt, glm::vec2 pixel)> finger;

    // Belts pressed so far, in order.
    std::vector<int> presses;
    // Boards where no winning line was found and the single press had to do.
    int greedyPresses = 0;

    // Nothing on the board is moving or waiting to land, no tray line is sliding and every
    // emptied belt has finished vanishing.
    static bool IsBoardQuiet(const SortwellGameManager& manager);

protected:
    void Update() override;

private:
    // The next belt to press for the board as it is, from the plan if the board is where the
    // plan expected it to be.
    std::optional<int> NextBelt(const BoardModel& board);
    bool PressArrow(SortwellGameManager& manager, int belt);
    void DismissTutorial();
    bool Press(int belt, glm::vec2 pixel);

    float quietSeconds = 0.0f;
    float requiredSeconds = 0.6f;
    std::vector<int> plan;
    std::optional<BoardModel> expected;
    // Presses in a row after which the board looked just as before: the press did not arrive.
    int unansweredPresses = 0;
    std::optional<BoardModel> beforeLastPress;
    // After a search that found nothing the next ones would most likely fail too: single presses
    // until this few cups are left on the belts.
    int searchAgainAtCups = -1;
};

} // namespace Sortwell
