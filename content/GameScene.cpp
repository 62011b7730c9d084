#include "content/GameScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"
#include "content/CaptureCursor.h"
#include "content/CupTemplates.h"
#include "content/GameScreens.h"
#include "content/LevelFraming.h"
#include "content/MeshKit.h"
#include "content/Palette.h"
#include "content/ScreenBandAnchor.h"
#include "content/SceneServices.h"
#include "content/TrayLineTemplate.h"
#include "content/TrayTemplates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/WaitingSlot.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

using Engine::GameObject;

Engine::Camera& BuildCamera(Engine::World& world) {
    GameObject& object = world.CreateObject("Main Camera");
    object.tag = "PrimaryCamera";
    object.SetPosition(BoardGeometry::CameraPosition());
    object.SetEulerAngles({BoardGeometry::CameraPitchDegrees, 0.0f, 0.0f});
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.fieldOfView = BoardGeometry::CameraFieldOfView;
    camera.nearPlane = 1.0f;
    camera.farPlane = 300.0f;
    // Only seen past the floor's edge on a very tall screen: the floor's own teal, a shade deeper.
    camera.backgroundColor = glm::vec4(0.11f, 0.29f, 0.33f, 1.0f);
    object.AddComponent<LevelFraming>();
    return camera;
}

// The camera stands wherever a level's frame needs it, and a square window sees far to the
// sides: the floor reaches past any view of the board (from a 1:3 to a 21:9 screen, the
// smallest level and the largest). No further: its two triangles are drawn whole, and the
// corners of a much larger floor land tens of thousands of pixels off screen, where a software
// rasteriser (the browser's, on a phone-sized canvas) no longer works the depth out right and
// drew one triangle's floor over the rails, trays and waiting slots of the largest level.
constexpr float FloorSize = 150.0f;

void BuildStage(Engine::World& world) {
    GameObject& sun = world.CreateObject("Sun");
    sun.SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Engine::Light>();

    GameObject& floor = world.CreateObject("Floor");
    floor.SetPosition({0.0f, -0.21f, 0.0f});
    auto& renderer = floor.AddComponent<Engine::MeshRenderer>();
    auto mesh = std::make_shared<Engine::Mesh>(Engine::Mesh::Plane(FloorSize, FloorSize));
    mesh->name = "Floor";
    renderer.mesh = std::move(mesh);
    renderer.SetMaterials({Palette::Floor()});
}

// From the first waiting place to the last, along x.
constexpr float WaitingSlotSpan = BoardGeometry::WaitingSlotPlaceSpacing * float(BoardGeometry::PlacesPerWaitingSlot - 1);

// A bar (part 0) with a pale round seat (part 1) for each waiting place; the bar's object
// stands 0.05 above the slot, and cups rest on the seats at 0.1. Every slot has the same
// places, so one mesh serves them all and is made once.
Engine::MeshPtr WaitingSlotMesh() {
    static const Engine::MeshPtr mesh = [] {
        constexpr float span = WaitingSlotSpan;
        std::vector<MeshKit::Piece> seats;
        for (int k = 0; k < BoardGeometry::PlacesPerWaitingSlot; ++k)
            seats.push_back({MeshKit::Block(MeshKit::Circle(0.25f, 14), 0.03f, 0.05f),
                             MeshKit::At({-span * 0.5f + BoardGeometry::WaitingSlotPlaceSpacing * float(k), 0.0f, 0.0f})});
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine(
            {{{MeshKit::Block(MeshKit::RoundedRect({-span * 0.5f - 0.35f, -0.375f}, {span * 0.5f + 0.35f, 0.375f}, 0.12f, 2),
                              -0.05f, 0.035f, 0.02f),
               glm::mat4(1.0f)}},
             seats}));
        m->name = "WaitingSlotBar";
        return Engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

WaitingSlot& BuildWaitingSlot(Engine::World& world, int index) {
    GameObject& object = world.CreateObject("WaitingSlot" + std::to_string(index));
    object.SetPosition(BoardGeometry::WaitingSlotCentres[static_cast<size_t>(index)]);
    auto& slot = object.AddComponent<WaitingSlot>();

    const float span = WaitingSlotSpan;
    GameObject& bar = world.CreateObject("Bar", &object);
    bar.SetLocalPosition({0.0f, 0.05f, 0.0f});
    auto& renderer = bar.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = WaitingSlotMesh();
    renderer.SetMaterials({Palette::SlotBar(), Palette::SlotSocket()});

    for (int k = 0; k < BoardGeometry::PlacesPerWaitingSlot; ++k) {
        GameObject& place = world.CreateObject("Place" + std::to_string(k), &object);
        place.SetLocalPosition({-span * 0.5f + BoardGeometry::WaitingSlotPlaceSpacing * float(k), 0.1f, 0.0f});
        slot.slotPositions.push_back(&place);
    }
    return slot;
}

// How a burst of particles flies. Sizes are world units: at the board's distance from the
// camera a unit is some forty-five pixels on a 540-pixel-wide screen.
struct BurstLook {
    int count = 40;
    float size = 0.5f;
    float speed = 6.0f;
    float speedVariation = 0.35f; // fraction of the speed
    float spread = 60.0f;
    float lifetime = 1.0f;
    float gravity = 9.81f;
    glm::vec3 aim{0.0f, 1.0f, 0.0f}; // the way the cone points

    std::vector<glm::vec4> colors;
};

Engine::ParticleEffect& BuildBurst(Engine::World& world, const std::string& name, glm::vec3 position, const BurstLook& look) {
    GameObject& object = world.CreateObject(name);
    object.SetPosition(position);
    object.SetRotation(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(look.aim)));
    auto& effect = object.AddComponent<Engine::ParticleEffect>();
    effect.burstCount = look.count;
    effect.maxParticles = std::max(effect.maxParticles, look.count);
    effect.lifetime = look.lifetime;
    effect.startSpeed = look.speed;
    effect.speedVariation = look.speedVariation;
    effect.spread = look.spread;
    effect.gravity = {0.0f, -look.gravity, 0.0f};
    effect.startSize = look.size;
    // Flakes shrink a little as they fade, so the burst thins out rather than stopping.
    effect.endSizeScale = 0.6f;
    effect.colors = look.colors;
    return effect;
}

BurstLook ComboLook(int count) {
    BurstLook look;
    look.count = count;
    look.size = 0.45f;
    look.speed = 7.0f;
    look.spread = 70.0f;
    look.lifetime = 1.0f;
    look.colors = {glm::vec4(1.0f, 0.85f, 0.2f, 1.0f), glm::vec4(1.0f, 0.4f, 0.6f, 1.0f), glm::vec4(0.4f, 0.8f, 1.0f, 1.0f),
                   glm::vec4(1.0f)};
    return look;
}

// The level-complete card, which the confetti must keep clear of.
Engine::RectTransform* LevelCompleteCard(UISystems::UIManager& ui) {
    Engine::CanvasGroup* screen = ui.LEVELCOMPLETE.Get();
    if (!screen) return nullptr;
    for (Engine::RectTransform* rect : screen->GetGameObject().GetComponentsInChildren<Engine::RectTransform>(true))
        if (rect->GetGameObject().name == "Card") return rect;
    return nullptr;
}

// Confetti for a won level, in the cup colours. The level-complete card covers the middle of
// the screen, so the four bursts start in the bands above and below it, near the screen's
// sides, and are thrown inwards across them, falling slowly, where the card never hides them.
std::vector<Engine::Ref<Engine::ParticleEffect>> BuildConfetti(Engine::World& world, UISystems::UIManager& ui) {
    BurstLook look;
    look.count = 80;
    look.size = 0.45f;
    look.speed = 8.0f;
    look.speedVariation = 0.5f;
    look.spread = 65.0f;
    look.lifetime = 2.0f;
    look.gravity = 2.5f;
    for (const auto& material : Palette::CupMaterials())
        if (material != Palette::ColorMaterial(TypeColor::none)) look.colors.push_back(material->color);
    look.colors.push_back(glm::vec4(1.0f));
    Engine::RectTransform* card = LevelCompleteCard(ui);
    std::vector<Engine::Ref<Engine::ParticleEffect>> effects;
    // The camera looks down the board towards +z, so +z is up the screen and +y up and towards
    // the viewer: the top bursts fly level across their band, the bottom ones a little upwards.
    for (const auto& [name, isAbove, across, aim] :
         {std::tuple{"EffectCompleteTopLeft", true, 0.06f, glm::vec3(1.0f, 0.15f, -0.25f)},
          std::tuple{"EffectCompleteTopRight", true, 0.94f, glm::vec3(-1.0f, 0.15f, -0.25f)},
          std::tuple{"EffectCompleteBottomLeft", false, 0.06f, glm::vec3(1.0f, 0.4f, 0.25f)},
          std::tuple{"EffectCompleteBottomRight", false, 0.94f, glm::vec3(-1.0f, 0.4f, 0.25f)}}) {
        look.aim = aim;
        Engine::ParticleEffect& effect = BuildBurst(world, name, glm::vec3(0.0f, 2.0f, 0.0f), look);
        auto& anchor = effect.GetGameObject().AddComponent<ScreenBandAnchor>();
        anchor.panel = card;
        anchor.IsAbove = isAbove;
        anchor.across = across;
        // The ribbon across the card's top rises a tenth of the card over it.
        anchor.overhang = 0.12f;
        anchor.height = 2.0f;
        effects.emplace_back(&effect);
    }
    return effects;
}

void BuildGameManager(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels, Engine::Camera& camera,
                      const std::vector<Engine::Ref<WaitingSlot>>& slots) {
    GameObject& beltAnchor = world.CreateObject("ConveyorBelts");
    beltAnchor.SetPosition(BoardGeometry::ConveyorBeltAnchor);
    GameObject& lineAnchor = world.CreateObject("TrayLines");
    lineAnchor.SetPosition(BoardGeometry::TrayLineAnchor);

    const glm::vec3 overTrays{0.0f, 1.5f, BoardGeometry::TrayLineAnchor.z};
    Engine::ParticleEffect& combo1 = BuildBurst(world, "EffectCombo1", overTrays, ComboLook(40));
    Engine::ParticleEffect& combo2 = BuildBurst(world, "EffectCombo2", overTrays, ComboLook(80));

    GameObject& object = world.CreateObject("SortwellGameManager");
    auto& manager = object.AddComponent<SortwellGameManager>();
    manager.levelsDatabase = std::move(levels);
    manager.trayLineParent = &lineAnchor;
    manager.conveyorBeltParent = &beltAnchor;
    manager.trayLineTemplate = TrayLineTemplate::Make();
    manager.trayTemplates = TrayTemplates::All();
    manager.conveyorBeltTemplates = BeltTemplates::All();
    manager.cupMaterials = Palette::CupMaterials();
    manager.cupTemplates = CupTemplates::All(manager.cupMaterials);
    manager.cupTemplate = CupTemplates::Neutral();
    manager.effectCombo1 = &combo1;
    manager.effectCombo2 = &combo2;
    manager._camera = &camera;
    manager.waitingSlots = slots;
}

} // namespace

void GameScene::Build(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels) {
    world.Build([&] {
        Engine::Camera& camera = BuildCamera(world);
        BuildStage(world);
        // The services wake first, so the interface and the board find them in place.
        SceneServices::Build(world);

        GameObject& uiObject = world.CreateObject("UIManager");
        auto& ui = uiObject.AddComponent<UISystems::UIManager>();
        GameScreens::Build(world, ui);
        CaptureCursor::AddTo(world, ui);
        ui.effectCompletes = BuildConfetti(world, ui);

        std::vector<Engine::Ref<WaitingSlot>> slots;
        for (int i = 0; i < BoardGeometry::WaitingSlotCount; ++i) slots.emplace_back(&BuildWaitingSlot(world, i));
        BuildGameManager(world, std::move(levels), camera, slots);
    });
}

void GameScene::Register(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels) {
    world.Service<Engine::SceneManager>().RegisterScene(
        Name, [levels = std::move(levels)](Engine::World& target) { Build(target, levels); });
}

} // namespace Sortwell
