/*
 * Builds a scene of a camera, the services, the game's screens and a small panel whose buttons
 * call the Demo component, and registers that build with the scene manager. The whole build runs
 * inside one world.Build call. Its order matters, because the panel and the capture pointer both
 * find their place through the UI manager's in-game screen.
 */
#include "content/DemoScene.h"

#include "content/CaptureCursor.h"
#include "content/GameScreens.h"
#include "content/ScreenKit.h"
#include "content/SceneServices.h"
#include "content/UiStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/demo/Demo.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

using Engine::GameObject;

// Nothing stands on the floor here, so the camera only shows the backdrop colour of the board.
void BuildCamera(Engine::World& world) {
    GameObject& object = world.CreateObject("Main Camera");
    object.tag = "PrimaryCamera";
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.backgroundColor = glm::vec4(0.11f, 0.29f, 0.33f, 1.0f);
}

// The two demo buttons on the in-game overlay, low on the screen where the board would be.
void BuildDemoPanel(Engine::World& world, UISystems::UIManager& ui, Demo& demo) {
    Engine::CanvasGroup* game = ui.GAME.Get();
    if (!game) return;
    Engine::Image& panel = UiStyle::Panel(world, game->GetGameObject(), "DemoPanel", ScreenKit::Bottom, {0.0f, 330.0f},
                                    {1000.0f, 300.0f}, UiStyle::Pill, 48.0f);
    UiStyle::Label(world, panel.GetGameObject(), "DemoTitle", "Demo: show a screen", ScreenKit::Centre, {0.0f, 105.0f}, {900.0f, 70.0f},
             48.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    // The click handlers outlive this function, so they hold a Ref and look the Demo up on each
    // click; when it yields null the click does nothing.
    const Engine::Ref<Demo> target(&demo);
    // The buttons are 440 wide and centred 235 either side of the middle, so they leave a gap of
    // 30 between them and 45 to each edge of the 1000-wide panel.
    UiStyle::RaisedButton(world, panel.GetGameObject(), "ShowWinButton", "Win", ScreenKit::Centre, {-235.0f, -30.0f},
                    {440.0f, 160.0f}, UiStyle::Go, UiStyle::GoEdge, [target] {
                        if (Demo* d = target.Get()) d->ShowUIWin();
                    });
    UiStyle::RaisedButton(world, panel.GetGameObject(), "ShowGameOverButton", "Game Over", ScreenKit::Centre,
                    {235.0f, -30.0f}, {440.0f, 160.0f}, UiStyle::Again, UiStyle::AgainEdge, [target] {
                        if (Demo* d = target.Get()) d->ShowUIGameOver();
                    });
}

} // namespace

void DemoScene::Build(Engine::World& world) {
    world.Build([&] {
        BuildCamera(world);
        // The services wake first, so the interface finds them in place.
        SceneServices::Build(world);

        GameObject& uiObject = world.CreateObject("UIManager");
        auto& ui = uiObject.AddComponent<UISystems::UIManager>();
        GameScreens::Build(world, ui);

        auto& demo = world.CreateObject("Demo").AddComponent<Demo>();
        BuildDemoPanel(world, ui, demo);
        // Needs ui.GAME to sit on a canvas; otherwise it logs an error and adds no pointer.
        CaptureCursor::AddTo(world, ui);
    });
}

void DemoScene::Register(Engine::World& world) {
    // Builds into the world handed over at load time, so the callback keeps no reference to the
    // registering one.
    world.Service<Engine::SceneManager>().RegisterScene(Name, [](Engine::World& target) { Build(target); });
}

} // namespace Sortwell
