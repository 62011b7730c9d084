#pragma once

#include "engine/core/Component.h"

namespace Sortwell {

// Stands in for the game manager in a scene without a board: it answers the interface's level
// events, keeps and saves the level counter, and logs what a real level flow would do. Its two
// Show operations bring up the win and game-over screens on demand, for trying the interface.
class Demo : public Engine::Component {
public:
    // The level counter as last loaded or advanced.
    int _currentLevelIndex = 0;

    // Reads the saved counter and logs the level a board would now build.
    void SpawnLevel();
    void IncreaseLevelIndex(int starsCount);
    void AdvanceToNextLevel();
    void RetryLevel();
    // Raise the win (with three stars) and the game-over channels, as the board's end-of-level
    // watcher does, when the interface listens on them.
    void ShowUIWin();
    void ShowUIGameOver();

protected:
    void Start() override;
};

} // namespace Sortwell
