#include "content/GameScreens.h"

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/PopOut.h"

namespace Sortwell {

namespace {

using Engine::GameObject;
using UISystems::UIManager;

const glm::vec4 Dim{0.05f, 0.07f, 0.14f, 0.82f};
const glm::vec4 Panel{0.16f, 0.20f, 0.34f, 0.97f};
const glm::vec4 Accent{0.99f, 0.74f, 0.16f, 1.0f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

Engine::RectTransform& Rect(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

GameObject& Stretched(Engine::World& world, GameObject& parent, const std::string& name) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().Stretch();
    return object;
}

// A full-screen backdrop. It takes the pointer, so nothing under its screen reaches the board.
void Backdrop(Engine::World& world, GameObject& group, glm::vec4 color) {
    GameObject& object = Stretched(world, group, "Backdrop");
    object.AddComponent<Engine::Image>().color = color;
}

Engine::Text& Label(Engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize) {
    GameObject& object = world.CreateObject(name, &parent);
    Rect(object, anchor, position, size);
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = Engine::Alignment::MiddleCenter;
    label.color = White;
    // Labels are read, not pressed: they must not swallow taps meant for the board.
    label.isPointerTarget = false;
    return label;
}

Engine::Button& MakeButton(Engine::World& world, GameObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> action) {
    GameObject& object = world.CreateObject(name, &parent);
    Rect(object, anchor, position, size);
    object.AddComponent<Engine::Image>().color = Accent;
    auto& button = object.AddComponent<Engine::Button>();
    button.onClick.Add(std::move(action));
    if (!caption.empty()) {
        Engine::Text& text = Label(world, object, "Caption", caption, {0.5f, 0.5f}, {0.0f, 0.0f}, size, size.y * 0.45f);
        text.color = glm::vec4(0.15f, 0.10f, 0.05f, 1.0f);
    }
    return button;
}

// Calls a screen operation on the UI manager if it is still there.
std::function<void()> Call(UIManager& ui, void (UIManager::*operation)()) {
    Engine::Ref<UIManager> target = &ui;
    return [target, operation] {
        if (UIManager* manager = target.Get()) (manager->*operation)();
    };
}

// Grows in place each time its screen is shown. Not for the in-game overlay: a reloaded scene
// comes up showing it without showing it anew, and the element would stay shrunk to nothing.
void PopIn(GameObject& object, float delay) {
    auto& popOut = object.AddComponent<PopOut>();
    popOut.inplace = true;
    popOut.delay = delay;
}

Engine::CanvasGroup& Group(Engine::World& world, GameObject& canvas, const std::string& name) {
    GameObject& object = Stretched(world, canvas, name);
    return object.AddComponent<Engine::CanvasGroup>();
}

constexpr glm::vec2 TopLeft{0.0f, 1.0f};
constexpr glm::vec2 Top{0.5f, 1.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};

void BuildMenu(Engine::World& world, GameObject& group, UIManager& ui) {
    Backdrop(world, group, Dim);
    PopIn(Label(world, group, "Title", "Sortwell", Centre, {0.0f, 420.0f}, {900.0f, 200.0f}, 130.0f).GetGameObject(), 0.0f);
    PopIn(MakeButton(world, group, "PlayButton", "Play", Centre, {0.0f, -120.0f}, {560.0f, 180.0f},
                     Call(ui, &UIManager::CloseMenu))
              .GetGameObject(),
          0.0f);
    MakeButton(world, group, "MenuSettingsButton", "", TopRight, {-100.0f, -100.0f}, {130.0f, 130.0f},
               Call(ui, &UIManager::SetSettingsOnMenu));
    ui.menuCoinsText = &Label(world, group, "MenuCoinsText", "", TopLeft, {190.0f, -100.0f}, {300.0f, 100.0f}, 60.0f);
}

void BuildGame(Engine::World& world, GameObject& group, UIManager& ui) {
    // No backdrop here: the board shows through, and only the small controls take the pointer.
    ui.levelText = &Label(world, group, "LevelText", "Level 1", Top, {0.0f, -110.0f}, {600.0f, 110.0f}, 80.0f);
    ui.gameCoinsText = &Label(world, group, "GameCoinsText", "", TopLeft, {190.0f, -110.0f}, {300.0f, 100.0f}, 60.0f);
    MakeButton(world, group, "SettingsButton", "", TopRight, {-100.0f, -110.0f}, {130.0f, 130.0f},
               Call(ui, &UIManager::SetSettings));

    GameObject& barObject = world.CreateObject("ProgressBar", &group);
    Rect(barObject, Top, {0.0f, -205.0f}, {520.0f, 26.0f});
    auto& track = barObject.AddComponent<Engine::Image>();
    track.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.25f);
    track.isPointerTarget = false;
    GameObject& fill = world.CreateObject("Fill", &barObject);
    auto& fillRect = fill.AddComponent<Engine::RectTransform>();
    fillRect.Stretch();
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.color = Accent;
    fillImage.isPointerTarget = false;
    auto& slider = barObject.AddComponent<Engine::Slider>();
    slider.interactable = false;
    slider.fillRect = &fillRect;
    ui.progressBar = &slider;
}

void BuildLevelComplete(Engine::World& world, GameObject& group, UIManager& ui) {
    Backdrop(world, group, Dim);
    PopIn(Label(world, group, "LevelCompleteText", "Level Complete!", Centre, {0.0f, 420.0f}, {960.0f, 180.0f}, 100.0f)
              .GetGameObject(),
          0.0f);
    GameObject& stars = world.CreateObject("Stars", &group);
    Rect(stars, Centre, {0.0f, 160.0f}, {720.0f, 220.0f});
    for (int i = 0; i < 3; ++i) {
        GameObject& slot = world.CreateObject("StarSlot" + std::to_string(i), &stars);
        Rect(slot, {0.5f, 0.5f}, {float(i - 1) * 240.0f, 0.0f}, {200.0f, 200.0f});
        GameObject& star = world.CreateObject("Star", &slot);
        star.AddComponent<Engine::RectTransform>().Stretch();
        auto& image = star.AddComponent<Engine::Image>();
        image.color = Accent;
        image.isPointerTarget = false;
    }
    ui.levelCompleteCoinsText =
        &Label(world, group, "LevelCompleteCoinsText", "", Centre, {0.0f, -60.0f}, {500.0f, 100.0f}, 70.0f);
    PopIn(MakeButton(world, group, "NextLevelButton", "Next", Centre, {0.0f, -300.0f}, {560.0f, 180.0f},
                     Call(ui, &UIManager::NextLevelButtonCallback))
              .GetGameObject(),
          0.0f);
}

void BuildGameOver(Engine::World& world, GameObject& group, UIManager& ui) {
    Backdrop(world, group, Dim);
    PopIn(Label(world, group, "GameOverText", "Out of moves", Centre, {0.0f, 300.0f}, {960.0f, 180.0f}, 100.0f)
              .GetGameObject(),
          0.0f);
    PopIn(MakeButton(world, group, "RetryButton", "Retry", Centre, {0.0f, -200.0f}, {560.0f, 180.0f},
                     Call(ui, &UIManager::RetryButtonCallback))
              .GetGameObject(),
          0.0f);
}

void BuildSettings(Engine::World& world, GameObject& group, UIManager& ui) {
    Backdrop(world, group, Dim);
    GameObject& panel = world.CreateObject("Panel", &group);
    Rect(panel, Centre, {0.0f, 0.0f}, {860.0f, 900.0f});
    panel.AddComponent<Engine::Image>().color = Panel;
    PopIn(panel, 0.0f);
    Label(world, panel, "SettingsTitle", "Settings", Top, {0.0f, -110.0f}, {700.0f, 140.0f}, 90.0f);
    MakeButton(world, panel, "CloseSettingsButton", "Close", {0.5f, 0.0f}, {0.0f, 140.0f}, {460.0f, 160.0f},
               Call(ui, &UIManager::CloseSettings));
}

void BuildTutorial(Engine::World& world, GameObject& group, UIManager& ui) {
    // The whole screen is the dismiss control: the first press after the hint shows closes it.
    GameObject& close = Stretched(world, group, "CloseTutorialButton");
    close.AddComponent<Engine::Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f);
    close.AddComponent<Engine::Button>().onClick.Add(Call(ui, &UIManager::CloseMenu));
    Label(world, group, "TutorialText", "Tap a belt's arrow to send its front cups to a tray of their colour",
          Centre, {0.0f, 520.0f}, {960.0f, 260.0f}, 60.0f);
}

void BuildLoading(Engine::World& world, GameObject& group) {
    Backdrop(world, group, glm::vec4(0.08f, 0.10f, 0.18f, 1.0f));
    Label(world, group, "LoadingText", "Loading...", Centre, {0.0f, 0.0f}, {800.0f, 160.0f}, 90.0f);
}

void SetShown(Engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksPointer = shown;
}

} // namespace

void GameScreens::Build(Engine::World& world, UIManager& ui) {
    world.Service<Engine::EventSystem>();
    GameObject& canvasObject = world.CreateObject("Canvas", &ui.GetGameObject());
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvasObject.AddComponent<Engine::RectTransform>();

    // Later siblings draw over earlier ones: the in-game overlay lowest, the loading screen on top.
    Engine::CanvasGroup& game = Group(world, canvasObject, "GAME");
    Engine::CanvasGroup& menu = Group(world, canvasObject, "MENU");
    Engine::CanvasGroup& tutorial = Group(world, canvasObject, "TUTORIAL");
    Engine::CanvasGroup& levelComplete = Group(world, canvasObject, "LEVELCOMPLETE");
    Engine::CanvasGroup& gameOver = Group(world, canvasObject, "GAMEOVER");
    Engine::CanvasGroup& settings = Group(world, canvasObject, "SETTINGS");
    Engine::CanvasGroup& loading = Group(world, canvasObject, "LOADING");

    BuildGame(world, game.GetGameObject(), ui);
    BuildMenu(world, menu.GetGameObject(), ui);
    BuildTutorial(world, tutorial.GetGameObject(), ui);
    BuildLevelComplete(world, levelComplete.GetGameObject(), ui);
    BuildGameOver(world, gameOver.GetGameObject(), ui);
    BuildSettings(world, settings.GetGameObject(), ui);
    BuildLoading(world, loading.GetGameObject());

    ui.MENU = &menu;
    ui.GAME = &game;
    ui.LEVELCOMPLETE = &levelComplete;
    ui.GAMEOVER = &gameOver;
    ui.SETTINGS = &settings;
    ui.TUTORIAL = &tutorial;
    ui.LOADING = &loading;
    ui.timerLoading = 0.0f;

    // The caption of the level about to be played; the manager rewrites it only at SetGame,
    // which a reloaded scene does not go through.
    ui.levelText->text = "Level " + std::to_string(UISystems::PlayerPrefsManager::GetLevel() + 1);
    ShowStateAtOnce(ui, UIManager::gameState);
}

void GameScreens::ShowStateAtOnce(UIManager& ui, UISystems::GameState state) {
    using UISystems::GameState;
    const std::pair<Engine::CanvasGroup*, GameState> groups[] = {
        {ui.MENU.Get(), GameState::MENU},         {ui.GAME.Get(), GameState::GAME},
        {ui.LEVELCOMPLETE.Get(), GameState::LEVELCOMPLETE}, {ui.GAMEOVER.Get(), GameState::GAMEOVER},
        {ui.SETTINGS.Get(), GameState::SETTINGS}, {ui.TUTORIAL.Get(), GameState::TUTORIAL},
        {ui.LOADING.Get(), GameState::LOADING}};
    for (const auto& [group, groupState] : groups) SetShown(group, groupState == state);
}

} // namespace Sortwell
