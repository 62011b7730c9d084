#include "content/LoadingScene.h"

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Palette.h"
#include "content/SoundTable.h"
#include "content/UiStyle.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelTypes.h"
#include "game/services/Audio_Manager.h"
#include "game/startup/Global.h"
#include "game/startup/LoadingSceneManager.h"
#include "game/startup/TestClick.h"

namespace Sortwell {

namespace {

using Engine::GameObject;

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr int PlayColours = ColorCount - 1;

// The holder that lives for the whole run. The audio manager sits under it, so the music goes
// on playing through every scene reload instead of starting over with each level.
void BuildGlobal(Engine::World& world) {
    GameObject& holder = world.CreateObject("Global");
    holder.AddComponent<TestClick>();
    GameObject& audioObject = world.CreateObject("Audio_Manager", &holder);
    auto& audio = audioObject.AddComponent<Audio_Manager>();
    audio.sounds = SoundTable::Build();
    audio.playStartRandom = false;
    holder.AddComponent<Global>().audio_Manager = &audio;
}

// Seven cups' worth of colour over the caption: each a rounded tile with a pale rim.
std::vector<Engine::Ref<Engine::Image>> BuildIcons(Engine::World& world, GameObject& parent) {
    std::vector<Engine::Ref<Engine::Image>> icons;
    const auto& materials = Palette::CupMaterials();
    constexpr float Pitch = 118.0f;
    for (int i = 0; i < PlayColours; ++i) {
        const float x = (float(i) - float(PlayColours - 1) * 0.5f) * Pitch;
        // Every other tile a little higher: a row of cups on the move.
        const float y = (i % 2 == 0) ? 0.0f : 26.0f;
        Engine::Image& rim =
            UiStyle::Panel(world, parent, "Icon" + std::to_string(i), Centre, {x, y}, {92.0f, 120.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), 26.0f);
        Engine::Image& fill = UiStyle::Panel(world, rim.GetGameObject(), "Colour", Centre, {0.0f, -6.0f}, {76.0f, 96.0f},
                                       materials[static_cast<size_t>(i)]->color, 20.0f);
        icons.emplace_back(&rim);
        icons.emplace_back(&fill);
    }
    return icons;
}

void BuildScreen(Engine::World& world) {
    GameObject& root = world.CreateObject("LoadingCanvas");
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = UiStyle::ReferenceResolution;
    // The whole portrait layout stays on screen on any shape: scaled by the width on tall
    // phones, by the height on squarer screens (3:4 tablets, a wide window).
    canvas.scaleMode = Engine::Canvas::ScaleMode::Expand;
    // Over the game scene's own screens while it fades out.
    canvas.sortOrder = 100;
    // While it can be seen the screen takes every press, so nothing under it (the board, the
    // menu coming in) is pressed unseen; once it has faded out the loader lets the pointer
    // through for the rest of the run.
    auto& gate = root.AddComponent<Engine::CanvasGroup>();
    gate.blocksPointer = true;
    gate.interactable = false;

    auto& loader = root.AddComponent<LoadingSceneManager>();
    loader.targetScene = GameScene::Name;
    loader.canvasScaler = &canvas;

    Engine::Image& background = UiStyle::Backdrop(world, root, UiStyle::Night);
    loader.backgroundImage = &background;

    GameObject& logo = world.CreateObject("Logo", &root);
    UiStyle::Place(logo, Centre, {0.0f, 260.0f}, {900.0f, 200.0f});
    loader.iconImages = BuildIcons(world, logo);

    loader.textLoading =
        &UiStyle::Label(world, root, "LoadingText", "Loading...", {0.5f, 0.28f}, {0.0f, -90.0f}, {800.0f, 110.0f}, 64.0f,
                  glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));

    // What goes at once when the game comes in: the name and the bar.
    GameObject& loading = UiStyle::Filling(world, root, "Loading");
    loader.loadingObject = &loading;
    UiStyle::Label(world, loading, "Title", "Sortwell", Centre, {0.0f, 520.0f}, {960.0f, 240.0f}, 180.0f);

    Engine::Image& track = UiStyle::Panel(world, loading, "ProgressBar", {0.5f, 0.28f}, {0.0f, 0.0f}, {680.0f, 52.0f},
                                    glm::vec4(0.05f, 0.08f, 0.20f, 0.6f), 26.0f);
    GameObject& barObject = track.GetGameObject();
    GameObject& fill = UiStyle::Filling(world, barObject, "Fill", glm::vec4(6.0f));
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.color = UiStyle::Gold;
    fillImage.sprite = UiStyle::Rounded(20.0f);
    fillImage.IsPointerTarget = false;
    auto& slider = barObject.AddComponent<Engine::Slider>();
    slider.interactable = false;
    slider.fillRect = fill.GetComponent<Engine::RectTransform>();
    slider.SetValueWithoutNotify(0.0f);
    // Shown by the loader once the load is under way.
    barObject.SetActive(false);
    loader.progressBar = &slider;
}

} // namespace

void LoadingScene::Register(Engine::World& world) {
    world.Service<Engine::SceneManager>().RegisterScene(Name, [](Engine::World& target) {
        target.Build([&target] {
            BuildGlobal(target);
            BuildScreen(target);
        });
    });
}

} // namespace Sortwell
