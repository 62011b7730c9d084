#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/GameState.h"
#include "game/ui/ListenerSlot.h"
#include "game/ui/ProgressUIManager.h"

namespace UISystems {

using SetMenuDelegate = Engine::Event<>;
using SetGameDelegate = Engine::Event<>;
using SetLevelCompleteDelegate = Engine::Event<int>;
using SetGameoverDelegate = Engine::Event<>;
using SetSettingsDelegate = Engine::Event<>;
using UpdateProgressBarDelegate = Engine::Event<float>;
// Single-listener slots: the one listener fills them by assignment (ListenerSlot::Assign).
using OnMenuSet = ListenerSlot<>;
using OnSettingsSet = ListenerSlot<>;
using OnTutorialSet = ListenerSlot<int>;
// Multicast notifications.
using OnGameSet = Engine::Event<>;
using OnLevelCompleteSet = Engine::Event<int>;
using OnGameoverSet = Engine::Event<>;
using OnNextLevelButtonPressed = Engine::Event<>;
using OnRetryButtonPressed = Engine::Event<>;

// The screen state of the game and the hub through which the board, the screens and the
// services talk. The state, the coin balance, the first-launch flag and every channel and
// event are process-wide: they outlive the scene reloads that every new level and retry make.
class UIManager : public Engine::Component {
public:
    // --- process-wide ---
    static inline GameState gameState = GameState::MENU;
    static inline int COINS = 0;
    static inline Engine::Ref<UIManager> instance;
    static inline bool IsInitialized = false;
    // Game time at which a loading screen opened by SetGame turns into the game, while that
    // switch is pending. It is kept with the state so that a scene reload, which drops the old
    // manager's routines, does not leave the game stuck in LOADING.
    static inline std::optional<double> pendingGameAt;
    // A tutorial step asked for while the menu was up. The menu keeps it hidden; the player
    // sees it on entering play from the menu, since the board asked for it only once.
    static inline std::optional<int> heldTutorialId;

    static inline SetMenuDelegate setMenuDelegate;
    static inline SetGameDelegate setGameDelegate;
    static inline SetLevelCompleteDelegate setLevelCompleteDelegate;
    static inline SetGameoverDelegate setGameoverDelegate;
    static inline SetSettingsDelegate setSettingsDelegate;
    static inline UpdateProgressBarDelegate updateProgressBarDelegate;

    static inline OnMenuSet onMenuSet;
    static inline OnGameSet onGameSet;
    static inline OnLevelCompleteSet onLevelCompleteSet;
    static inline OnGameoverSet onGameoverSet;
    static inline OnSettingsSet onSettingsSet;
    static inline OnTutorialSet onTotorial;
    static inline OnNextLevelButtonPressed onNextLevelButtonPressed;
    static inline OnRetryButtonPressed onRetryButtonPressed;

    // Observes every change of gameState (the scenario runner traces it). Not part of the hub.
    static inline Engine::Event<GameState> onGameStateChanged;
    static void SetGameState(GameState state);

    // --- editor values ---
    Engine::Ref<Engine::CanvasGroup> MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, TUTORIAL, LOADING;
    Engine::Ref<Engine::GameObject> shopManager; // the shop panel's object
    std::vector<Engine::Ref<Engine::CanvasGroup>> canvases;
    std::vector<Engine::Ref<Engine::CanvasGroup>> canvasesShow;
    Engine::Ref<Engine::Text> menuCoinsText, gameCoinsText, shopCoinsText, levelCompleteCoinsText;
    Engine::Ref<Engine::Slider> progressBar;
    Engine::Ref<ProgressUIManager> progressNot; // segmented progress display
    Engine::Ref<Engine::Text> levelText;
    float timerLoading = 0.0f;
    std::vector<Engine::Ref<Engine::ParticleEffect>> effectCompletes;

    // --- screen states ---
    void SetMenu();
    void SetGame();
    void SetLoading(float timer, std::function<void()> action);
    void SetLevelComplete(int starsCount);
    void SetGameover();
    void SetSettings();
    void SetSettingsOnMenu();
    void CloseSettings();
    void SetShop();
    void CloseShop();
    void SetTutorial(int id);
    void CloseMenu();
    void NextLevelButtonCallback();
    void RetryButtonCallback();
    void AdsControl();

    // "Level N" for the level the board plays: counted from 1, and a damaged negative counter,
    // which plays the first level, shows that one.
    static std::string LevelCaption();

    static bool IsGame();
    static bool IsLevelComplete();
    static bool IsGameover();

    // --- coins and progress ---
    static void AddCoins(int amount);
    void UpdateCoins();
    // Takes up the balance as saved now, when another tab of the game changed it: kept from
    // before, the next win or purchase here would write the old balance back over that tab's.
    void FollowSavedCoins();
    void UpdateProgressBar(float value);
    void InitProgressBarNot(int countNot);
    void UpdateProgressBarNot(int progressIndex);

    static void CallWaitAction(float timer, std::function<void()> action);
    Engine::Routine WaitAction(float timer, std::function<void()> action);

    // Clears the process-wide state; for tests, which start many "processes" in one.
    static void ResetProcessState();

protected:
    void Awake() override;
    void Start() override;

private:
    void ConfigureDelegates();
    void ResumePendingLoading();
    void FinishLoading();
    void ReloadActiveScene();
};

} // namespace UISystems
