#include "game/demo/Demo.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

using UISystems::PlayerPrefsManager;
using UISystems::UIManager;

void Demo::Start() {
    Subscribe(UIManager::onLevelCompleteSet, [this](int starsCount) { IncreaseLevelIndex(starsCount); });
    Subscribe(UIManager::onNextLevelButtonPressed, [this] { SpawnLevel(); });
    Subscribe(UIManager::onRetryButtonPressed, [this] { RetryLevel(); });
    SpawnLevel();
}

void Demo::SpawnLevel() {
    int counter = PlayerPrefsManager::GetLevel();
    if (counter < 0) {
        // Only a damaged store holds a negative counter; the first level is the safe place to be.
        Engine::Log::Error("Demo: the saved \"LEVEL\" counter is " + std::to_string(counter) +
                           ", below 0; level 0 is used");
        counter = 0;
    }
    _currentLevelIndex = counter;
    // Widened, so the last possible counter still reads as the level after it.
    Engine::Log::Info("LoadLevel " + std::to_string(static_cast<std::int64_t>(_currentLevelIndex) + 1));
}

void Demo::IncreaseLevelIndex(int /*starsCount*/) { AdvanceToNextLevel(); }

void Demo::AdvanceToNextLevel() {
    // At the top of the range the counter stays put rather than wrapping to a negative level.
    if (_currentLevelIndex < std::numeric_limits<int>::max()) ++_currentLevelIndex;
    Engine::Log::Info("AdvanceToNextLevel " + std::to_string(_currentLevelIndex));
    PlayerPrefsManager::SaveLevel(_currentLevelIndex);
}

void Demo::RetryLevel() { Engine::Log::Info("RetryLevel"); }

void Demo::ShowUIWin() {
    if (UIManager::setLevelCompleteDelegate.HasListeners()) UIManager::setLevelCompleteDelegate.Raise(3);
}

void Demo::ShowUIGameOver() {
    if (UIManager::setGameoverDelegate.HasListeners()) UIManager::setGameoverDelegate.Raise();
}

} // namespace Sortwell
