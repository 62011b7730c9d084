/*
 * Drives a HeadlessGame through a list of belt presses and writes down each input as a timed
 * option. Replay handles one run: before each press it waits for the board to rest, then lets the
 * game state decide whether to press, close the tutorial, stop or fail. After the last press it
 * steps the game until it is over or the wait runs out, and only a completed level counts as won.
 */
#include "PlanReplay.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "HeadlessGame.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell::Levels {

namespace {

// Game time allowed after the last press, counted in frames.
constexpr double LongestWaitSeconds = 30.0;

// A moment the runner reads back as the frame it was taken in: milliseconds, rounded down, so
// never past the end of that frame and well after the end of the one before.
std::string Moment(double seconds) {
    char text[32];
    // Rounding down matters: 0.6667 becomes "0.666", where plain formatting would give "0.667", a
    // time after the frame.
    std::snprintf(text, sizeof text, "%.3f", std::floor(seconds * 1000.0) / 1000.0);
    return text;
}

class Replay {
public:
    Replay(std::shared_ptr<const LevelsDatabase> levels, int levelIndex) : game(std::move(levels), levelIndex) {}

    PlanReplay::Result Play(const std::vector<int>& presses) {
        // The index moves on only after a belt press, so closing the tutorial goes round again for
        // the same press.
        for (std::size_t next = 0; next < presses.size();) {
            if (!game.WaitForRest(PlanReplay::SettleSeconds))
                return Fail("the board never came to rest before press " + std::to_string(next + 1));
            const UISystems::GameState state = UISystems::UIManager::gameState;
            if (state == UISystems::GameState::GAMEOVER) return Fail("lost before press " + std::to_string(next + 1));
            // A level finished early is a win; the presses left over are neither made nor
            // recorded.
            if (state == UISystems::GameState::LEVELCOMPLETE) break;
            if (state == UISystems::GameState::TUTORIAL) {
                std::string why;
                const std::optional<glm::vec2> close = game.TutorialCloseButton(why);
                if (!close) return Fail("the tutorial hint cannot be closed: " + why);
                // Recorded before the press, so the stamp comes from the clock as it stood
                // beforehand.
                Record("--click", HeadlessGame::CloseTutorialButton);
                game.Press(*close);
                continue;
            }
            if (state != UISystems::GameState::GAME) return Fail("the game is not in play");
            std::string why;
            const std::optional<glm::vec2> arrow = game.BeltArrow(presses[next], why);
            if (!arrow) return Fail("press " + std::to_string(next + 1) + " on belt " + std::to_string(presses[next]) + ": " + why);
            Record("--tap", "belt=" + std::to_string(presses[next]));
            game.Press(*arrow);
            ++next;
        }
        for (double waited = 0.0; waited < LongestWaitSeconds && !game.IsOver(); waited += HeadlessGame::FrameSeconds)
            game.Step();
        if (UISystems::UIManager::gameState != UISystems::GameState::LEVELCOMPLETE)
            return Fail(UISystems::UIManager::gameState == UISystems::GameState::GAMEOVER ? "the level was lost"
                                                                                        : "the level did not end");
        result.IsWon = true;
        // The screen comes up a moment after the state; leave time for it.
        result.endSeconds = std::ceil(game.World().GetTime().GameTime() + 1.0);
        return result;
    }

private:
    // Adds two entries, the option and its "time:target" value, such as "--tap" and
    // "0.650:belt=2".
    void Record(const char* option, const std::string& target) {
        result.options.push_back(option);
        result.options.push_back(Moment(game.NextFrameTime()) + ":" + target);
    }

    // The options recorded so far stay in the result, so a failed run still shows what was
    // pressed.
    PlanReplay::Result Fail(std::string why) {
        result.error = std::move(why);
        return result;
    }

    HeadlessGame game;
    PlanReplay::Result result;
};

} // namespace

PlanReplay::Result PlanReplay::Play(std::shared_ptr<const LevelsDatabase> levels, int levelIndex,
                                    const std::vector<int>& presses) {
    // A new Replay for each call, so no options or error carry over from an earlier plan.
    Replay replay(std::move(levels), levelIndex);
    return replay.Play(presses);
}

// Adds no quoting, so the options must not contain spaces; an empty list gives an empty line.
std::string PlanReplay::CommandLine(const std::vector<std::string>& options) {
    std::string line;
    for (const std::string& option : options) {
        if (!line.empty()) line += ' ';
        line += option;
    }
    return line;
}

} // namespace Sortwell::Levels
