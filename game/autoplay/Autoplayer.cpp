/*
 * Plays the game by itself, one press at a time. Update waits until the game is in a playable
 * state and the board has been still for the required time, then reads the board into a
 * BoardModel, lets NextBelt choose a belt and sends the press through PressArrow and Press. The
 * model also forecasts the board after a press: NextBelt keeps following its plan while the real
 * board matches that forecast, and Update takes the length of the next wait from the predicted
 * outcome.
 */
#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

// After this many presses that changed nothing the player gives up rather than tap for ever.
constexpr int MaxUnansweredPresses = 5;

// Cup references that no longer resolve count as still, so a leftover entry cannot hold up the
// next press.
bool AnyInMotion(const CupList& cups) {
    return std::any_of(cups.begin(), cups.end(), [](const Engine::Ref<Cup>& ref) {
        const Cup* cup = ref.Get();
        return cup && (cup->IsAnim || cup->IsMove);
    });
}

ClickEffect* ArrowEffect(const ConveyorBelt& belt) {
    for (ClickEffect* effect : belt.GetGameObject().GetComponentsInChildren<ClickEffect>())
        if (effect->GetGameObject().tag == "Arrow") return effect;
    return nullptr;
}

} // namespace

// Checks the cups listed on the manager, then the lines and their trays, the belts and the waiting
// slots, and stops at the first thing that moves. Null references are passed over.
bool Autoplayer::IsBoardQuiet(const SortwellGameManager& manager) {
    if (AnyInMotion(manager.listCupAnim)) return false;
    for (const auto& lineRef : manager.traysCtrs) {
        const TraysCtr* line = lineRef.Get();
        if (!line) continue;
        if (line->IsMove) return false;
        for (const auto& trayRef : line->trays) {
            const Tray* tray = trayRef.Get();
            if (tray && (tray->IsMove || AnyInMotion(tray->cups))) return false;
        }
    }
    for (const auto& beltRef : manager.conveyorBelts) {
        const ConveyorBelt* belt = beltRef.Get();
        if (!belt) continue;
        if (AnyInMotion(belt->cupsOnBelt)) return false;
        // An emptied belt still covers what lies under it until it has shrunk away.
        if (belt->cupsOnBelt.empty() && belt->GetGameObject().IsActiveInHierarchy()) return false;
    }
    for (const auto& slotRef : manager.waitingSlotList)
        if (const WaitingSlot* slot = slotRef.Get(); slot && AnyInMotion(slot->cups)) return false;
    return true;
}

std::optional<int> Autoplayer::NextBelt(const BoardModel& board) {
    // A plan is good for the exact board it forecast; if the live board came out otherwise, the
    // remaining presses are dropped and a new search may start.
    if (plan.empty() || !expected || !(*expected == board)) {
        plan.clear();
        const int cups = board.CupsOnBelts();
        // Minus one lets a search run at once; otherwise it waits until the belts are down to the
        // stored count.
        if (searchAgainAtCups < 0 || cups <= searchAgainAtCups) {
            const Solver::Result result = Solver::Solve(board, nodeLimit);
            if (result.IsSolved) {
                plan = result.presses;
                searchAgainAtCups = -1;
            } else {
                // A failed search with 40 cups on the belts stores 30, so single presses carry on
                // until 30 or fewer remain.
                searchAgainAtCups = cups * 3 / 4;
            }
        }
    }
    if (!plan.empty()) {
        const int belt = plan.front();
        plan.erase(plan.begin());
        // The forecast is a copy of the board with this press played on it, ready to compare on
        // the next call.
        expected = board;
        expected->Press(belt);
        return belt;
    }
    expected.reset();
    const std::optional<int> belt = Solver::Greedy(board);
    if (belt) ++greedyPresses;
    return belt;
}

bool Autoplayer::PressArrow(SortwellGameManager& manager, int belt) {
    const ConveyorBelt* live = belt >= 0 && belt < static_cast<int>(manager.conveyorBelts.size())
                                   ? manager.conveyorBelts[static_cast<size_t>(belt)].Get()
                                   : nullptr;
    Engine::World& world = GetWorld();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!live || !camera) return false;
    const std::optional<glm::vec2> pixel = ArrowLocator::ArrowPixel(*live, *camera);
    if (!pixel) {
        Engine::Log::Error("Autoplayer: belt " + std::to_string(belt) + " has no arrow on screen; autoplay stops");
        SetEnabled(false);
        return false;
    }
    if (!Press(belt, *pixel)) return false;
    presses.push_back(belt);
    return true;
}

void Autoplayer::DismissTutorial() {
    Engine::World& world = GetWorld();
    const glm::vec2 centre(static_cast<float>(world.ScreenWidth()) * 0.5f, static_cast<float>(world.ScreenHeight()) * 0.5f);
    Press(-1, centre);
}

bool Autoplayer::Press(int belt, glm::vec2 pixel) {
    // A host's finger gets the press before the screen edge check below, so that check applies to
    // direct presses alone.
    if (finger) return finger(belt, pixel);
    Engine::World& world = GetWorld();
    // A finger cannot reach a point past the edge of the screen.
    if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x >= static_cast<float>(world.ScreenWidth()) ||
        pixel.y >= static_cast<float>(world.ScreenHeight())) {
        Engine::Log::Error("Autoplayer: belt " + std::to_string(belt) + "'s arrow lies off the screen; autoplay stops");
        SetEnabled(false);
        return false;
    }
    Engine::Input& input = world.Service<Engine::Input>();
    // Down and up go in together at one pixel, which makes a complete tap within this call.
    input.FeedPointerDown(pixel);
    input.FeedPointerUp(pixel);
    return true;
}

void Autoplayer::Update() {
    SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const UISystems::GameState state = UISystems::UIManager::gameState;
    const bool isPlaying = state == UISystems::GameState::GAME || state == UISystems::GameState::TUTORIAL;
    if (!manager || !isPlaying || !IsBoardQuiet(*manager)) {
        quietSeconds = 0.0f;
        return;
    }
    quietSeconds += GetWorld().GetTime().DeltaTime();
    if (quietSeconds < requiredSeconds) return;

    if (state == UISystems::GameState::TUTORIAL) {
        // The hint covers the screen and goes at the first press anywhere.
        DismissTutorial();
        quietSeconds = 0.0f;
        return;
    }

    BoardModel board = BoardModel::FromBoard(*manager);
    if (board.Moves().empty()) return;
    if (beforeLastPress && *beforeLastPress == board) {
        if (++unansweredPresses >= MaxUnansweredPresses) {
            Engine::Log::Error("Autoplayer: " + std::to_string(unansweredPresses) +
                               " presses in a row changed nothing on the board; autoplay stops");
            SetEnabled(false);
            return;
        }
    } else {
        unansweredPresses = 0;
    }

    const std::optional<int> belt = NextBelt(board);
    if (!belt) return;
    // The arrow locks for a moment after each press; a press then would be lost.
    const ConveyorBelt* live = manager->conveyorBelts[static_cast<size_t>(*belt)].Get();
    if (const ClickEffect* effect = live ? ArrowEffect(*live) : nullptr; effect && !effect->Isclick) {
        // NextBelt has already taken the belt off the plan, so it goes back to the front with the
        // current board as the forecast. While the board stays as it is, the next frame picks the
        // same belt, and a greedy choice is not counted twice.
        plan.insert(plan.begin(), *belt);
        expected = board;
        return;
    }
    if (!PressArrow(*manager, *belt)) return;

    BoardModel after = board;
    // Played on a copy, so board still holds the state before the press when it is stored below.
    const BoardModel::Outcome outcome = after.Press(*belt);
    requiredSeconds = outcome == BoardModel::Outcome::Partial ? partialSettleSeconds : settleSeconds;
    quietSeconds = 0.0f;
    beforeLastPress = std::move(board);
}

} // namespace Sortwell
