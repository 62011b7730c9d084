#include "content/GameScreens.h"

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
#include "content/UiStyle.h"
#include "content/ScreenKit.h"
#include "content/ScreenUnderlay.h"
#include "content/MenuScreen.h"
#include "content/SettingsScreen.h"
#include "content/ShopScreen.h"
#include "content/TutorialScreen.h"
#include "game/ui/UIAnimator.h"

namespace Sortwell {

namespace {

using Engine::GameObject;
using UISystems::UIManager;

Engine::CanvasGroup& Group(Engine::World& world, GameObject& canvas, const std::string& name) {
    GameObject& object = UiStyle::Filling(world, canvas, name);
    return object.AddComponent<Engine::CanvasGroup>();
}

constexpr glm::vec2 TopLeft = ScreenKit::TopLeft;
constexpr glm::vec2 Top = ScreenKit::Top;
constexpr glm::vec2 Centre = ScreenKit::Centre;
constexpr float BarY = ScreenKit::BarY;
const char* const StarGlyph = "\u2605";



void BuildGame(Engine::World& world, GameObject& group, UIManager& ui) {
    // No backdrop here: the board shows through, and only the small controls take the pointer.
    Engine::Image& plate = UiStyle::Panel(world, group, "LevelPlate", Top, {0.0f, BarY}, {340.0f, 112.0f}, UiStyle::Pill, 56.0f);
    ui.levelText = &UiStyle::Label(world, plate.GetGameObject(), "LevelText", "Level 1", Centre, {0.0f, 0.0f},
                             {340.0f, 112.0f}, 68.0f);
    ui.gameCoinsText = &UiStyle::CoinCounter(world, group, "GameCoinsText", TopLeft, {200.0f, BarY});
    ScreenKit::GearButton(world, group, "SettingsButton", ScreenKit::Call(ui, &UIManager::SetSettings));

    Engine::Image& track =
        UiStyle::Panel(world, group, "ProgressBar", Top, {0.0f, -205.0f}, {520.0f, 26.0f}, UiStyle::Pill, 13.0f);
    GameObject& barObject = track.GetGameObject();
    GameObject& fill = UiStyle::Filling(world, barObject, "Fill");
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.color = UiStyle::Gold;
    fillImage.sprite = UiStyle::Rounded(13.0f);
    fillImage.IsPointerTarget = false;
    auto& slider = barObject.AddComponent<Engine::Slider>();
    slider.interactable = false;
    slider.fillRect = fill.GetComponent<Engine::RectTransform>();
    ui.progressBar = &slider;
}

// A star slot: the slot itself shows the empty socket, and its first child is the star that
// the level-complete entrance grows over it.
void StarSlot(Engine::World& world, GameObject& stars, int index, glm::vec2 position, float size) {
    Engine::Text& socket = UiStyle::Label(world, stars, "StarSlot" + std::to_string(index), StarGlyph, Centre, position,
                                    glm::vec2(size), size * 1.25f, UiStyle::Socket);
    Engine::Text& star = UiStyle::Label(world, socket.GetGameObject(), "Star", StarGlyph, Centre, {0.0f, 0.0f},
                                  glm::vec2(size), size * 1.25f, UiStyle::Gold);
    // A pale glint in the middle of the gold.
    UiStyle::Label(world, star.GetGameObject(), "Glint", StarGlyph, Centre, {0.0f, 4.0f}, glm::vec2(size * 0.5f),
             size * 0.45f, glm::vec4(1.0f, 0.95f, 0.7f, 0.55f));
}

void BuildLevelComplete(Engine::World& world, GameObject& group, UIManager& ui) {
    // Lighter than the other pop-ups: the confetti flies in the bands above and below the card
    // and must read through the dimming.
    UiStyle::Backdrop(world, group, glm::vec4(UiStyle::Dim.r, UiStyle::Dim.g, UiStyle::Dim.b, 0.45f));
    UiStyle::Panel(world, group, "Card", Centre, {0.0f, -20.0f}, {880.0f, 1060.0f}, UiStyle::Card, 64.0f);

    // The ribbon: a darker lip under a bright face, with a caption.
    GameObject& ribbon = world.CreateObject("TopRibbon", &group);
    UiStyle::Place(ribbon, Centre, {0.0f, 520.0f}, {1000.0f, 190.0f});
    auto& ribbonLip = ribbon.AddComponent<Engine::Image>();
    ribbonLip.color = UiStyle::RibbonEdge;
    ribbonLip.sprite = UiStyle::Rounded(40.0f);
    ribbonLip.IsPointerTarget = false;
    Engine::Image& ribbonFace = UiStyle::Panel(world, ribbon, "Face", Centre, {0.0f, 8.0f}, {1000.0f, 174.0f}, UiStyle::Ribbon, 40.0f);
    UiStyle::Label(world, ribbonFace.GetGameObject(), "Caption", "Well done!", Centre, {0.0f, 0.0f}, {1000.0f, 174.0f}, 96.0f);

    Engine::Text& title = UiStyle::Label(world, group, "LevelCompleteText", "Level Complete!", Centre, {0.0f, 330.0f},
                                   {860.0f, 150.0f}, 100.0f, UiStyle::Ink);

    GameObject& stars = world.CreateObject("Stars", &group);
    UiStyle::Place(stars, Centre, {0.0f, 100.0f}, {760.0f, 280.0f});
    const glm::vec3 slots[] = {{-250.0f, -25.0f, 200.0f}, {0.0f, 20.0f, 250.0f}, {250.0f, -25.0f, 200.0f}};
    for (int i = 0; i < 3; ++i) StarSlot(world, stars, i, {slots[i].x, slots[i].y}, slots[i].z);

    ui.levelCompleteCoinsText = &UiStyle::CoinCounter(world, group, "LevelCompleteCoinsText", Centre, {0.0f, -140.0f}, UiStyle::Ink);
    Engine::Button& next = UiStyle::RaisedButton(world, group, "NextLevelButton", "Next", Centre, {0.0f, -360.0f},
                                           {580.0f, 180.0f}, UiStyle::Go, UiStyle::GoEdge,
                                           ScreenKit::Call(ui, &UIManager::NextLevelButtonCallback));

    auto& animator = group.AddComponent<UISystems::UIAnimator>();
    animator.topRibbon = ribbon.GetComponent<Engine::RectTransform>();
    animator.levelCompleteTextContainer = title.GetGameObject().GetComponent<Engine::RectTransform>();
    animator.starsContainer = stars.GetComponent<Engine::RectTransform>();
    animator.nextButton = next.GetGameObject().GetComponent<Engine::RectTransform>();
}

void BuildGameOver(Engine::World& world, GameObject& group, UIManager& ui) {
    UiStyle::Backdrop(world, group, UiStyle::Dim);
    GameObject& card = UiStyle::Panel(world, group, "Card", Centre, {0.0f, 40.0f}, {860.0f, 780.0f}, UiStyle::Card, 64.0f).GetGameObject();
    ScreenKit::PopIn(card, 0.0f);
    UiStyle::Label(world, card, "GameOverText", "Out of moves", Centre, {0.0f, 230.0f}, {800.0f, 150.0f}, 100.0f, UiStyle::Ink);
    UiStyle::Label(world, card, "GameOverHint", "No tray or slot is left for those cups", Centre, {0.0f, 100.0f},
             {800.0f, 90.0f}, 46.0f, glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.7f));
    ScreenKit::ColourRow(world, card, {0.0f, -20.0f}, 96.0f, {64.0f, 80.0f});
    UiStyle::RaisedButton(world, card, "RetryButton", "Retry", Centre, {0.0f, -220.0f}, {560.0f, 180.0f}, UiStyle::Again,
                    UiStyle::AgainEdge, ScreenKit::Call(ui, &UIManager::RetryButtonCallback));
}



void BuildLoading(Engine::World& world, GameObject& group) {
    UiStyle::Backdrop(world, group, UiStyle::Night);
    ScreenKit::ColourRow(world, group, {0.0f, 140.0f}, 112.0f, {80.0f, 100.0f});
    UiStyle::Label(world, group, "LoadingText", "Loading...", Centre, {0.0f, -20.0f}, {800.0f, 160.0f}, 90.0f);
}

// The menu's sky, whole from the menu's first frame: the menu grows in over it instead of over
// the board.
ScreenUnderlay& Underlay(Engine::World& world, GameObject& canvas, const std::string& name, glm::vec4 color) {
    GameObject& object = UiStyle::Filling(world, canvas, name);
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    group.interactable = false;
    group.blocksPointer = false;
    auto& sheet = object.AddComponent<Engine::Image>();
    sheet.color = color;
    sheet.IsPointerTarget = false;
    return object.AddComponent<ScreenUnderlay>();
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
    canvas.referenceResolution = UiStyle::ReferenceResolution;
    // The whole portrait layout stays on screen on any shape: scaled by the width on tall
    // phones, by the height on squarer screens (3:4 tablets, a wide window).
    canvas.scaleMode = Engine::Canvas::ScaleMode::Expand;
    canvasObject.AddComponent<Engine::RectTransform>();

    // Later siblings draw over earlier ones: the in-game overlay lowest, the loading screen on top.
    Engine::CanvasGroup& game = Group(world, canvasObject, "GAME");
    ScreenUnderlay& menuUnderlay = Underlay(world, canvasObject, "MenuUnderlay", UiStyle::Night);
    Engine::CanvasGroup& menu = Group(world, canvasObject, "MENU");
    menuUnderlay.screen = &menu;
    Engine::CanvasGroup& tutorial = Group(world, canvasObject, "TUTORIAL");
    Engine::CanvasGroup& levelComplete = Group(world, canvasObject, "LEVELCOMPLETE");
    Engine::CanvasGroup& gameOver = Group(world, canvasObject, "GAMEOVER");
    // The shop panel is an object of its own, shown instead of every group; it draws over the menu.
    ShopScreen::Build(world, canvasObject, ui);
    Engine::CanvasGroup& settings = Group(world, canvasObject, "SETTINGS");
    Engine::CanvasGroup& loading = Group(world, canvasObject, "LOADING");

    BuildGame(world, game.GetGameObject(), ui);
    MenuScreen::Build(world, menu.GetGameObject(), ui);
    TutorialScreen::Build(world, tutorial.GetGameObject(), ui);
    BuildLevelComplete(world, levelComplete.GetGameObject(), ui);
    BuildGameOver(world, gameOver.GetGameObject(), ui);
    SettingsScreen::Build(world, settings.GetGameObject(), ui);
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
    ui.levelText->text = UIManager::LevelCaption();
    // At the first start of a run the manager has not chosen the first screen yet: everything
    // starts hidden and the chosen screen fades in, instead of the menu fading out over the
    // first level on a first launch.
    if (UIManager::IsInitialized)
        ShowStateAtOnce(ui, UIManager::gameState);
    else
        for (Engine::CanvasGroup* group : {&menu, &game, &levelComplete, &gameOver, &settings, &tutorial, &loading})
            SetShown(group, false);
    menuUnderlay.Follow();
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
