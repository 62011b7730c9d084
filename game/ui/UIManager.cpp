#include "game/ui/UIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/services/Audio_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/Utils.h"

namespace UISystems {

namespace {
constexpr int StartingCoins = 10;
constexpr float AdsControlDelay = 2.0f;

void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.Get()) t->text = text;
}

// Adds the group unless the list already names it.
void AddOnce(std::vector<Engine::Ref<Engine::CanvasGroup>>& list, const Engine::Ref<Engine::CanvasGroup>& cg) {
    if (std::find(list.begin(), list.end(), cg) == list.end()) list.push_back(cg);
}

// Removes the first entry that names this group, as a list removal by value does.
bool RemoveFirst(std::vector<Engine::Ref<Engine::CanvasGroup>>& list, const Engine::Ref<Engine::CanvasGroup>& cg) {
    auto it = std::find(list.begin(), list.end(), cg);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
} // namespace

// --- process-wide ---

void UIManager::SetGameState(GameState state) {
    if (gameState == state) return;
    gameState = state;
    onGameStateChanged.Raise(state);
}

void UIManager::ResetProcessState() {
    gameState = GameState::MENU;
    COINS = 0;
    instance = nullptr;
    IsInitialized = false;
    pendingGameAt.reset();
    heldTutorialId.reset();
    setMenuDelegate.Clear();
    setGameDelegate.Clear();
    setLevelCompleteDelegate.Clear();
    setGameoverDelegate.Clear();
    setSettingsDelegate.Clear();
    updateProgressBarDelegate.Clear();
    onMenuSet.Clear();
    onGameSet.Clear();
    onLevelCompleteSet.Clear();
    onGameoverSet.Clear();
    onSettingsSet.Clear();
    onTotorial.Clear();
    onNextLevelButtonPressed.Clear();
    onRetryButtonPressed.Clear();
    onGameStateChanged.Clear();
}

bool UIManager::IsGame() { return gameState == GameState::GAME; }
bool UIManager::IsLevelComplete() { return gameState == GameState::LEVELCOMPLETE; }
bool UIManager::IsGameover() { return gameState == GameState::GAMEOVER; }

// --- lifecycle ---

void UIManager::Awake() {
    if (!instance) instance = this;
    DefineHook("AdsControl", [this] { AdsControl(); });

    COINS = PlayerPrefsManager::GetCoins();
    if (COINS < 0) {
        // Nothing saved yet: a new player starts with a small balance.
        PlayerPrefsManager::SaveCoins(StartingCoins);
        COINS = PlayerPrefsManager::GetCoins();
        if (COINS < 0) {
            // The store did not keep the write; play on with the starting balance in memory.
            Engine::Log::Error("UIManager: the starting balance could not be saved under \"" +
                               PlayerPrefsManager::COINSKEY + "\"; using " + std::to_string(StartingCoins) +
                               " for this run");
            COINS = StartingCoins;
        }
    }
    UpdateCoins();
    Subscribe(GetWorld().Service<Engine::StoreService>().onChangedElsewhere, [this] { FollowSavedCoins(); });
}

void UIManager::Start() {
    canvases = {MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, TUTORIAL, LOADING};

    std::string missing;
    const std::pair<const char*, bool> required[] = {
        {"MENU", static_cast<bool>(MENU)},
        {"GAME", static_cast<bool>(GAME)},
        {"LEVELCOMPLETE", static_cast<bool>(LEVELCOMPLETE)},
        {"GAMEOVER", static_cast<bool>(GAMEOVER)},
        {"SETTINGS", static_cast<bool>(SETTINGS)},
        {"TUTORIAL", static_cast<bool>(TUTORIAL)},
        {"LOADING", static_cast<bool>(LOADING)},
        {"menuCoinsText", static_cast<bool>(menuCoinsText)},
        {"gameCoinsText", static_cast<bool>(gameCoinsText)},
        {"levelCompleteCoinsText", static_cast<bool>(levelCompleteCoinsText)},
        {"progressBar", static_cast<bool>(progressBar)},
        {"levelText", static_cast<bool>(levelText)}};
    for (const auto& [name, isSet] : required)
        if (!isSet) missing += missing.empty() ? name : std::string(", ") + name;
    if (!missing.empty())
        Engine::Log::Error("UIManager on '" + GetGameObject().name + "': not set in the scene: " + missing +
                           "; those screens and labels are skipped");

    ConfigureDelegates();

    // After a scene reload the screens come up as the scene was authored and the state set
    // before the reload stands; only a loading screen that was still up is carried on.
    if (IsInitialized) {
        ResumePendingLoading();
        return;
    }
    IsInitialized = true;
    const std::string firstKey = KeyOf(TYPELEVEL::First);
    if (PlayerPrefsManager::GetInt(firstKey, 0) != 0) {
        SetMenu();
    } else {
        // The very first launch on a device goes straight into a level.
        PlayerPrefsManager::SetInt(firstKey, 1);
        SetGame();
    }
}

void UIManager::ConfigureDelegates() {
    // Subscribed through the component, so the channels let go of a destroyed manager.
    Subscribe(setMenuDelegate, [this] { SetMenu(); });
    Subscribe(setGameDelegate, [this] { SetGame(); });
    Subscribe(setLevelCompleteDelegate, [this](int stars) { SetLevelComplete(stars); });
    Subscribe(setGameoverDelegate, [this] { SetGameover(); });
    Subscribe(setSettingsDelegate, [this] { SetSettings(); });
    Subscribe(updateProgressBarDelegate, [this](float value) { UpdateProgressBar(value); });
}

// --- screen states ---

void UIManager::SetMenu() {
    SetGameState(GameState::MENU);
    Utils::HideAllCGs(canvases, MENU.Get());
    onMenuSet.Raise();
}

void UIManager::SetGame() {
    const bool isLeavingMenu = gameState == GameState::MENU;
    const std::optional<int> heldStep = std::exchange(heldTutorialId, std::nullopt);
    if (timerLoading > 0 && (gameState == GameState::LEVELCOMPLETE || gameState == GameState::GAMEOVER)) {
        pendingGameAt = GetWorld().GetTime().GameTime() + timerLoading;
        Engine::Ref<UIManager> self = this;
        SetLoading(timerLoading, [self] {
            if (UIManager* manager = self.Get()) manager->FinishLoading();
        });
    } else {
        SetGameState(GameState::GAME);
        Utils::HideAllCGs(canvases, GAME.Get());
    }
    if (onGameSet.HasListeners()) onGameSet.Raise();
    if (Engine::Slider* bar = progressBar.Get()) bar->SetValue(0.0f);
    SetLabel(levelText, LevelCaption());
    // The level was loaded behind the menu; its lesson comes with the first look at the board.
    if (isLeavingMenu && heldStep) SetTutorial(*heldStep);
}

std::string UIManager::LevelCaption() {
    // Widened so that a damaged counter at the top of the range cannot overflow the caption.
    const std::int64_t counter = PlayerPrefsManager::GetLevel();
    return "Level " + std::to_string(std::max<std::int64_t>(counter, 0) + 1);
}

void UIManager::FinishLoading() {
    pendingGameAt.reset();
    SetGameState(GameState::GAME);
    Utils::HideAllCGs(canvases, GAME.Get());
}

void UIManager::ResumePendingLoading() {
    if (!pendingGameAt) return;
    // The manager that opened the loading screen went with its scene before its wait was up.
    const double remaining = std::max(0.0, *pendingGameAt - GetWorld().GetTime().GameTime());
    Utils::HideAllCGs(canvases, LOADING.Get());
    Engine::Ref<UIManager> self = this;
    CallWaitAction(static_cast<float>(remaining), [self] {
        if (UIManager* manager = self.Get()) manager->FinishLoading();
    });
}

void UIManager::SetLoading(float timer, std::function<void()> action) {
    SetGameState(GameState::LOADING);
    Utils::HideAllCGs(canvases, LOADING.Get());
    CallWaitAction(timer, [action = std::move(action)] {
        if (action) action();
    });
}

void UIManager::SetLevelComplete(int starsCount) {
    SetGameState(GameState::LEVELCOMPLETE);
    for (const auto& effect : effectCompletes)
        if (Engine::ParticleEffect* e = effect.Get()) e->Play();
    Utils::HideAllCGs(canvases, LEVELCOMPLETE.Get());
    if (onLevelCompleteSet.HasListeners()) onLevelCompleteSet.Raise(starsCount);
    Sortwell::Audio_Manager::Play("Level_Complete");
    Invoke("AdsControl", AdsControlDelay);
}

void UIManager::SetGameover() {
    SetGameState(GameState::GAMEOVER);
    Utils::HideAllCGs(canvases, GAMEOVER.Get());
    if (onGameoverSet.HasListeners()) onGameoverSet.Raise();
    Sortwell::Audio_Manager::Play("Game_Over");
}

void UIManager::SetSettings() {
    // Opened from the game, so closing returns to the game, whatever an earlier opening over
    // the menu left recorded.
    canvasesShow.clear();
    SetGameState(GameState::SETTINGS);
    if (Engine::CanvasGroup* menu = MENU.Get()) Utils::EnableCG(*menu);
    Utils::HideAllCGs(canvases, SETTINGS.Get());
    Sortwell::Audio_Manager::Play("Click");
    onSettingsSet.Raise();
}

void UIManager::SetSettingsOnMenu() {
    SetGameState(GameState::SETTINGS);
    if (Engine::CanvasGroup* menu = MENU.Get()) Utils::EnableCG(*menu);
    if (Engine::CanvasGroup* settings = SETTINGS.Get()) Utils::EnableCG(*settings);
    // Recorded once, however often it is opened, so one closing finds the way back.
    AddOnce(canvasesShow, MENU);
    AddOnce(canvasesShow, SETTINGS);
    Sortwell::Audio_Manager::Play("Click");
    onSettingsSet.Raise();
}

void UIManager::CloseSettings() {
    if (!canvasesShow.empty()) {
        RemoveFirst(canvasesShow, SETTINGS);
        if (RemoveFirst(canvasesShow, MENU)) {
            SetMenu();
            return;
        }
    }
    SetGame();
}

void UIManager::SetShop() {
    SetGameState(GameState::SHOP);
    if (Engine::GameObject* shop = shopManager.Get()) shop->SetActive(true);
    Utils::HideAllCGs(canvases, nullptr);
}

void UIManager::CloseShop() {
    if (Engine::GameObject* shop = shopManager.Get()) shop->SetActive(false);
    SetMenu();
}

void UIManager::SetTutorial(int id) {
    if (gameState == GameState::MENU) {
        heldTutorialId = id;
        return;
    }
    heldTutorialId.reset();
    SetGameState(GameState::TUTORIAL);
    if (Engine::CanvasGroup* menu = MENU.Get()) Utils::EnableCG(*menu);
    Utils::HideAllCGs(canvases, TUTORIAL.Get());
    onTotorial.Raise(id);
}

void UIManager::CloseMenu() { SetGame(); }

void UIManager::NextLevelButtonCallback() {
    Sortwell::Audio_Manager::Play("Click");
    SetGame();
    if (onNextLevelButtonPressed.HasListeners()) onNextLevelButtonPressed.Raise();
    // The listeners have run; the fresh board comes with the reloaded scene after this frame.
    ReloadActiveScene();
}

void UIManager::RetryButtonCallback() {
    Sortwell::Audio_Manager::Play("Click");
    SetGame();
    // Play resumes at once, even while a loading screen is still up.
    SetGameState(GameState::GAME);
    if (onRetryButtonPressed.HasListeners()) onRetryButtonPressed.Raise();
    ReloadActiveScene();
}

void UIManager::ReloadActiveScene() {
    auto& scenes = GetWorld().Service<Engine::SceneManager>();
    const std::string& name = scenes.ActiveSceneName();
    if (name.empty()) {
        Engine::Log::Error("UIManager on '" + GetGameObject().name +
                           "': no scene is active, so there is none to reload; the current objects stay");
        return;
    }
    scenes.LoadScene(name);
}

// Left for the platform side to fill (e.g. an interstitial after a win).
void UIManager::AdsControl() {}

// --- coins and progress ---

void UIManager::AddCoins(int amount) {
    // Callers check the balance before spending; a negative result is shown and saved as it is.
    // The sum saturates instead of wrapping round to the opposite sign.
    const std::int64_t sum = static_cast<std::int64_t>(COINS) + amount;
    COINS = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    if (UIManager* manager = instance.Get()) manager->UpdateCoins();
    PlayerPrefsManager::SaveCoins(COINS);
}

void UIManager::FollowSavedCoins() {
    const int saved = PlayerPrefsManager::GetCoins();
    // Never saved (the other tab cleared the site's data): this run's balance stands.
    if (saved < 0 || saved == COINS) return;
    COINS = saved;
    UpdateCoins();
}

void UIManager::UpdateCoins() {
    const std::string text = Utils::FormatAmountString(COINS);
    SetLabel(menuCoinsText, text);
    SetLabel(gameCoinsText, text);
    SetLabel(shopCoinsText, text);
    SetLabel(levelCompleteCoinsText, text);
}

void UIManager::UpdateProgressBar(float value) {
    if (Engine::Slider* bar = progressBar.Get()) bar->SetValue(value);
}

void UIManager::InitProgressBarNot(int countNot) {
    if (ProgressUIManager* progress = progressNot.Get()) progress->SetupProgress(countNot);
}

void UIManager::UpdateProgressBarNot(int progressIndex) {
    if (ProgressUIManager* progress = progressNot.Get()) progress->UpdateProgress(progressIndex);
}

// --- deferred actions ---

void UIManager::CallWaitAction(float timer, std::function<void()> action) {
    UIManager* manager = instance.Get();
    if (!manager) return;
    manager->StartRoutine(manager->WaitAction(timer, std::move(action)));
}

Engine::Routine UIManager::WaitAction(float timer, std::function<void()> action) {
    co_await Engine::WaitSeconds{timer};
    if (action) action();
}

} // namespace UISystems
