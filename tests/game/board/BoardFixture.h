/*
 * Carries a board test from plain level records to a running game. SetUp fills a fresh world with
 * the services, camera and parent objects; StartBoard then wraps the level records in a database,
 * makes slots and a manager from the templates, and steps the frame that builds the level. From
 * there a test drives the game by feeding pointer presses at projected pixels and stepping time,
 * and reads the result from the manager's lists or the time-stamped records. Options must be set
 * before StartBoard, and the board accessors work only after it. The game state and the saved
 * level counter live outside the fixture, so they are set again for each test.
 */
#pragma once
// A small board of our own for the board tests: templates built in code (cups, trays of every
// kind, a tray line, a straight and a bent belt), a manager with all its tables, waiting slots,
// a camera looking straight down, and recorders for sounds and haptics. The world steps at
// 60 frames per second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticKind.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TweenAnimation.h"
#include "game/board/CheckTrigger.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/level/LevelData.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/startup/GameProcess.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace BoardTest {

using namespace Sortwell;
using Engine::GameObject;
using Engine::HapticKind;
using UISystems::GameState;
using UISystems::UIManager;

inline constexpr float Frame = 1.0f / 60.0f;
// One frame either way: events are seen at frame boundaries.
inline constexpr double Slack = 1.0 / 60.0 + 1e-6;
// Distance between neighbouring track markers, shared by both belt shapes and by the collider
// length. With 8 markers the last one of a straight belt lies at 0.6 * 7 = 4.2 from the first.
inline constexpr float Pitch = 0.6f;

// --- level records ---

inline CupData CupOf(TypeColor color, bool hide = false) { return CupData{color, hide}; }

// The first colour becomes the first cup of the record, and every cup is made unhidden. Boards
// with several belts pass their own positions, since belts left on the default would lie on top of
// each other.
inline ConveyorBeltData BeltOf(const std::vector<TypeColor>& colors, glm::vec3 position = {0.0f, 0.0f, -5.0f},
                               TypeConveyorBelt type = TypeConveyorBelt::ConveyorBelt1) {
    ConveyorBeltData belt;
    for (TypeColor c : colors) belt.cups.push_back(CupOf(c));
    belt.type = type;
    belt.position = position;
    return belt;
}

inline TrayData TrayOf(TypeTray kind, TypeColor color, bool hide = false) { return TrayData{kind, color, hide}; }

inline TrayLineData LineOf(std::vector<TrayData> trays) { return TrayLineData{std::move(trays)}; }

// The count must not be negative: the cast would turn it into an enormous size.
inline std::vector<TypeColor> Repeat(TypeColor color, int count) { return std::vector<TypeColor>(static_cast<size_t>(count), color); }

// The time is the game clock as read inside the handler, so it moves in whole frames; allow for
// Slack when comparing it with an exact moment.
struct Stamp {
    double time;
    std::string name;
};
struct HapticStamp {
    double time;
    HapticKind kind;
};

// Shape of the templates; a test may change it before StartBoard.
struct BoardOptions {
    // Needs to be above 4 for the bent belt to show its bend, because markers 0 to 3 lie on the
    // straight part.
    int beltMarkers = 8;
    float trayWidth = 0.0f;
    int lineMarkers = 6;
    // Three slots stand evenly about x = 0, at -3.5, 0 and 3.5. Further ones continue to the
    // right, so a fourth stands at 7.
    int slotCount = 3;
    // Four places are centred on their slot, at -1.05, -0.35, 0.35 and 1.05. Another count keeps
    // the 0.7 spacing but is no longer centred.
    int slotPlaces = 4;
};

// The raw pointers kept here refer to objects living in the world and own nothing. Members are
// built in the order of their declaration, so the log capture exists before the world and outlasts
// it.
class BoardFixture : public ::testing::Test {
public:  // cases in tables of tests reach the board through the fixture
    void SetUp() override {
        GameProcess::Reset();
        // The state is static and would carry over from the test before, for example as
        // LEVELCOMPLETE. Setting it after the reset makes each test begin in play.
        UIManager::gameState = GameState::GAME;

        // One separate material per colour, stored at the colour's enum value, so a test can tell
        // which colour a cup was given by comparing pointers.
        for (int c = 0; c < ColorCount; ++c) {
            auto material = std::make_shared<Engine::Material>();
            material->name = "colour " + std::to_string(c);
            materials.push_back(material);
        }
        auto body = std::make_shared<Engine::Material>();
        body->name = "cup body";
        bodyMaterial = body;

        // The recorders are attached before any game object exists, so sounds and haptics from the
        // first frame on are caught too.
        world.Service<Engine::AudioSystem>().onPlay.Add(
            [this](const Engine::AudioClip& clip, bool) { sounds.push_back({Now(), clip.name}); });
        world.Service<Engine::Haptics>().onRequest.Add([this](HapticKind kind) { haptics.push_back({Now(), kind}); });
        world.Build([&] {
            auto& audio = world.CreateObject("Audio").AddComponent<Audio_Manager>();
            for (const char* name : {"Click", "Fly", "Jump", "Done", "Combo1", "Combo2", "Level_Complete", "Game_Over"}) {
                auto sound = std::make_shared<Sound>();
                sound->name = name;
                // The clip carries the same name as its sound. The recorder stores the clip's
                // name, so this is what lets SoundCount("Done") find the sound called Done.
                sound->Clip = Engine::AudioClip::Silent(name, 0.1f);
                audio.sounds.push_back(sound);
            }
        });
        world.CreateObject("Vibration").AddComponent<Vibration_Manager>();

        GameObject& cameraObject = world.CreateObject("Camera");
        cameraObject.tag = "PrimaryCamera";
        // High up with a narrow view, the camera sees the board with little perspective. The pixel
        // helpers project through this camera, so moving it also moves where presses land.
        cameraObject.SetPosition({0.0f, 80.0f, 0.0f});
        cameraObject.SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->fieldOfView = 30.0f;

        trayLineParent = &world.CreateObject("TrayLines");
        trayLineParent->SetPosition(TrayLineAnchor);
        conveyorBeltParent = &world.CreateObject("Belts");
    }

    // Runs while the world and its objects still exist, as the members are destroyed only after
    // TearDown.
    void TearDown() override { GameProcess::Reset(); }

    // --- the board ---

    // Saves the level counter, makes the waiting slots and the manager, and runs the first
    // frame, in which the manager builds the level and starts its watcher.
    SortwellGameManager& StartBoard(std::vector<LevelData> levels, int savedCounter = 0, bool runFirstFrame = true) {
        auto database = std::make_shared<LevelsDatabase>();
        database->levels = std::move(levels);
        // The counter has to be stored before the first frame, because the level is chosen and
        // built in it.
        UISystems::PlayerPrefsManager::SetInt("LEVEL", savedCounter);
        // Slots a test has already made are kept, so it may call MakeSlots itself and adjust them
        // first; a second StartBoard uses the same slots again.
        if (slots.empty()) MakeSlots();
        manager = &MakeManager(database);
        // Without this step the caller gets a manager that has not built anything yet, which
        // leaves time to set flags such as IsVideo or IsTools.
        if (runFirstFrame) world.Step(Frame);
        return *manager;
    }
    SortwellGameManager& StartBoard(const LevelData& level) { return StartBoard(std::vector<LevelData>{level}); }

    // Can be called directly for a further manager under another name; it does not touch the
    // manager member, so the board accessors keep reading the one from StartBoard. The slots must
    // exist by now, since only those already in the list are handed over.
    SortwellGameManager& MakeManager(std::shared_ptr<const LevelsDatabase> database, const std::string& name = "Manager") {
        GameObject& object = world.CreateObject(name);
        auto& m = object.AddComponent<SortwellGameManager>();
        m.levelsDatabase = std::move(database);
        m.trayLineParent = trayLineParent;
        m.conveyorBeltParent = conveyorBeltParent;
        m.trayLineTemplate = TrayLineTemplate();
        // Filled in enum order, so the tray template at index k has the number of places that
        // belongs to kind k.
        for (int k = 0; k < TrayKindCount; ++k) m.trayTemplates.push_back(TrayTemplate(TrayPlaces(static_cast<TypeTray>(k))));
        m.conveyorBeltTemplates = {BeltTemplate(false), BeltTemplate(true), BeltTemplate(false), BeltTemplate(false)};
        // The names differ from NeutralCup on purpose: the name of a cup on the belt shows which
        // template it was made from.
        for (int c = 0; c < ColorCount; ++c) m.cupTemplates.push_back(CupTemplate("Cup" + std::to_string(c)));
        m.cupTemplate = CupTemplate("NeutralCup");
        m.cupMaterials = materials;
        GameObject& combo1 = world.CreateObject("Combo1", &object);
        GameObject& combo2 = world.CreateObject("Combo2", &object);
        m.effectCombo1 = &combo1.AddComponent<Engine::ParticleEffect>();
        m.effectCombo2 = &combo2.AddComponent<Engine::ParticleEffect>();
        m._camera = camera;
        for (WaitingSlot* slot : slots) m.waitingSlots.emplace_back(slot);
        return m;
    }

    // Adds to the list without clearing it, so a second call would double the slots.
    void MakeSlots() {
        for (int s = 0; s < options.slotCount; ++s) {
            GameObject& object = world.CreateObject("Slot" + std::to_string(s));
            object.SetPosition({-3.5f + 3.5f * static_cast<float>(s), 0.0f, 4.0f});
            auto& slot = object.AddComponent<WaitingSlot>();
            for (int p = 0; p < options.slotPlaces; ++p) {
                GameObject& place = world.CreateObject("Place" + std::to_string(p), &object);
                place.SetLocalPosition({(static_cast<float>(p) - 1.5f) * 0.7f, 0.0f, 0.0f});
                slot.slotPositions.emplace_back(place);
            }
            slots.push_back(&slot);
        }
    }

    // --- templates ---

    Engine::Template CupTemplate(const std::string& name) {
        // The template copies the shared pointer and the name, so it needs neither the fixture nor
        // its members when it is run later.
        Engine::MaterialPtr body = bodyMaterial;
        return {name, [name, body](Engine::World& w, GameObject* parent) -> GameObject& {
                    GameObject& root = w.CreateObject(name, parent);
                    root.tag = "Cup";
                    auto& box = root.AddComponent<Engine::BoxCollider>();
                    // Half the height of the box, which puts its bottom at the cup's origin and
                    // its top at 0.5.
                    box.center = {0.0f, 0.25f, 0.0f};
                    box.size = {0.4f, 0.5f, 0.4f};
                    auto& renderer = root.AddComponent<Engine::MeshRenderer>();
                    // Both places start with the same body material, so a colour set on one of
                    // them stands out; the tests look for it at index 1.
                    renderer.SetMaterials({body, body});
                    GameObject& hide = w.CreateObject("Cover", &root);
                    GameObject& show = w.CreateObject("Look", &root);
                    auto& cup = root.AddComponent<Cup>();
                    cup.objectHide = hide;
                    cup.objectShow = show;
                    cup.cupRenderer = renderer;
                    return root;
                }};
    }

    Engine::Template TrayTemplate(int places) {
        // The width is copied when the template is made. A change to the options after that
        // reaches no tray of this manager.
        const float width = options.trayWidth;
        return {"Tray" + std::to_string(places), [places, width](Engine::World& w, GameObject* parent) -> GameObject& {
                    GameObject& root = w.CreateObject("Tray" + std::to_string(places), parent);
                    // Shrinks everything below the root: markers 1.2 apart in the tray's own space
                    // end up 0.48 apart on the board.
                    root.SetLocalScale(glm::vec3(0.4f));
                    auto& tray = root.AddComponent<Tray>();
                    tray.width = width;
                    GameObject& body = w.CreateObject("Body", &root);
                    tray.trayRenderers.emplace_back(body.AddComponent<Engine::MeshRenderer>());
                    tray.objectHide = w.CreateObject("Cover", &root);
                    tray.objectShow = w.CreateObject("Look", &root);
                    for (int k = 0; k < places; ++k) {
                        GameObject& marker = w.CreateObject("Slot" + std::to_string(k), &root);
                        // Centres the row on the tray for any number of places: three give -1.2, 0
                        // and 1.2, four give -1.8, -0.6, 0.6 and 1.8.
                        marker.SetLocalPosition({(static_cast<float>(k) - 0.5f * static_cast<float>(places - 1)) * 1.2f, 0.2f, 0.0f});
                        tray.slotPositions.emplace_back(marker);
                    }
                    GameObject& lids = w.CreateObject("Lids", &root);
                    GameObject& left = w.CreateObject("LidLeft", &lids);
                    GameObject& right = w.CreateObject("LidRight", &lids);
                    for (GameObject* lid : {&left, &right}) {
                        auto& animation = lid->AddComponent<Engine::TweenAnimation>();
                        animation.kind = Engine::TweenAnimationKind::LocalRotate;
                        animation.endValue = {0.0f, 0.0f, 90.0f};
                        animation.duration = 0.2f;
                    }
                    tray.lidLeft = left.GetComponent<Engine::TweenAnimation>();
                    tray.lidRight = right.GetComponent<Engine::TweenAnimation>();
                    // The lids and the closing effect start switched off, so a new tray shows
                    // neither.
                    lids.SetActive(false);
                    GameObject& effect = w.CreateObject("CloseEffect", &root);
                    effect.AddComponent<Engine::ParticleEffect>();
                    effect.SetActive(false);
                    tray.effectClose = effect;
                    return root;
                }};
    }

    Engine::Template TrayLineTemplate() {
        const int markers = options.lineMarkers;
        return {"TrayLine", [markers](Engine::World& w, GameObject* parent) -> GameObject& {
                    GameObject& root = w.CreateObject("TrayLine", parent);
                    auto& line = root.AddComponent<TraysCtr>();
                    for (int i = 0; i < markers; ++i) {
                        GameObject& place = w.CreateObject("Place" + std::to_string(i), &root);
                        // Place 0 is the front and the line runs back along +z; six places end at
                        // 1.6 * 5 = 8.
                        place.SetLocalPosition({0.0f, 0.0f, 1.6f * static_cast<float>(i)});
                        line.positions.emplace_back(place);
                    }
                    return root;
                }};
    }

    // Track markers along local +z from the front; the bent belt turns right after marker 3.
    static glm::vec3 MarkerLocal(int i, bool bent) {
        // Marker 3 is the corner, at z = 1.8, and marker 4 lies beside it at x = 0.6 with the same
        // z. Both formulas give the same point for 3, so the spacing stays one Pitch round the
        // bend.
        if (!bent || i <= 3) return {0.0f, 0.2f, Pitch * static_cast<float>(i)};
        return {Pitch * static_cast<float>(i - 3), 0.2f, Pitch * 3.0f};
    }

    Engine::Template BeltTemplate(bool bent) {
        const int markers = options.beltMarkers;
        return {bent ? "BentBelt" : "Belt", [markers, bent](Engine::World& w, GameObject* parent) -> GameObject& {
                    GameObject& root = w.CreateObject(bent ? "BentBelt" : "Belt", parent);
                    root.AddComponent<Engine::PhysicsBody>();
                    auto& belt = root.AddComponent<ConveyorBelt>();
                    for (int i = 0; i < markers; ++i) {
                        GameObject& marker = w.CreateObject("Marker" + std::to_string(i), &root);
                        marker.SetLocalPosition(MarkerLocal(i, bent));
                        belt.positions.emplace_back(marker);
                    }
                    // The 0.8 leaves 0.4 beyond the first and the last marker. With 8 markers the
                    // length is 4.2 + 0.8 = 5, and a centre at 2.1 makes the body reach from -0.4
                    // to 4.6.
                    const float length = Pitch * static_cast<float>(markers - 1) + 0.8f;
                    GameObject& body = w.CreateObject("Body", &root);
                    body.tag = "ConveyorBelt";
                    auto& bodyBox = body.AddComponent<Engine::BoxCollider>();
                    bodyBox.center = {0.0f, 0.1f, 0.5f * length - 0.4f};
                    bodyBox.size = {0.8f, 0.2f, length};
                    GameObject& cover = w.CreateObject("Cover", &root);
                    auto& coverBox = cover.AddComponent<Engine::BoxCollider>();
                    // The cover is a sensor for what lies over the belt. It spans heights 0.3 to
                    // 4, just above the body's top at 0.2, and is narrower and shorter than the
                    // body, so belts lying close side by side do not count as covering. Ray casts
                    // skip it, or it would catch presses meant for things beneath.
                    coverBox.IsTrigger = true;
                    coverBox.IsRaycastTarget = false;
                    coverBox.center = {0.0f, 2.15f, 0.5f * length - 0.4f};
                    coverBox.size = {0.6f, 3.7f, length - 0.2f};
                    cover.AddComponent<CheckTrigger>().conveyorBelt = belt;
                    GameObject& a = w.CreateObject("ArrowBase", &root);
                    GameObject& b = w.CreateObject("ArrowPivot", &a);
                    GameObject& arrow = w.CreateObject("Arrow", &b);
                    arrow.tag = "Arrow";
                    // The arrow's box reaches from -1.1 to -0.5 along the belt, ending 0.1 before
                    // the body begins, so a press on it cannot hit the body instead.
                    arrow.SetLocalPosition({0.0f, 0.45f, -0.8f});
                    arrow.AddComponent<Engine::BoxCollider>().size = {0.8f, 0.5f, 0.6f};
                    arrow.AddComponent<ClickEffect>()._object = arrow;
                    belt._directionObj = w.CreateObject("Direction", &root);
                    return root;
                }};
    }

    // --- stepping and input ---

    double Now() const { return world.GetTime().GameTime(); }
    void Run(double seconds) { world.RunFor(seconds, Frame); }
    void Frames(int count) { world.RunFrames(count, Frame); }
    // Steps until the condition holds (true) or the time runs out (false).
    template <class F>
    bool RunUntil(F condition, double maxSeconds = 10.0) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // time is checked after it, so the last step may end slightly past the limit and still
        // count.
        const double end = Now() + maxSeconds;
        while (!condition()) {
            if (Now() > end) return false;
            world.Step(Frame);
        }
        return true;
    }

    // A press and release at a pixel, seen by the next frame, which this runs.
    void PressPixel(glm::vec2 pixel) {
        auto& input = world.Service<Engine::Input>();
        // Down and up are both fed before the step, so a single frame sees the whole tap.
        input.FeedPointerDown(pixel);
        input.FeedPointerUp(pixel);
        world.Step(Frame);
    }
    glm::vec2 PixelOf(const GameObject& object, glm::vec3 localPoint = glm::vec3(0.0f)) const {
        // The point is given in the object's own space and follows its position, rotation and
        // scale; the depth is dropped.
        const glm::vec3 pixel = camera->WorldToPixel(object.TransformPoint(localPoint));
        return {pixel.x, pixel.y};
    }
    // The arrow is found by its name, and the result is used without a check, so the belt must
    // have a child called Arrow.
    static GameObject& ArrowOf(const ConveyorBelt& belt) { return *belt.GetGameObject().FindChild("Arrow"); }
    // Presses the belt's arrow through the real ray cast.
    void PressArrow(const ConveyorBelt& belt) { PressPixel(PixelOf(ArrowOf(belt))); }

    // --- board access ---

    ConveyorBelt& BeltAt(size_t i) const { return *manager->conveyorBelts.at(i).Get(); }
    TraysCtr& LineAt(size_t i) const { return *manager->traysCtrs.at(i).Get(); }
    // Index 0 is the front of the line. An empty line makes at() throw, which fails the test
    // instead of reading past the end.
    Tray& FrontTray(size_t line) const { return *LineAt(line).trays.at(0).Get(); }
    Cup& CupOn(size_t belt, size_t index) const { return *BeltAt(belt).cupsOnBelt.at(index).Get(); }
    std::vector<Cup*> CupsOn(size_t belt) const {
        std::vector<Cup*> out;
        for (const auto& c : BeltAt(belt).cupsOnBelt) out.push_back(c.Get());
        return out;
    }
    // A snapshot in list order, for comparing cups by identity; later changes to the list do not
    // show in it.
    static std::vector<Cup*> Raw(const CupList& list) {
        std::vector<Cup*> out;
        for (const auto& c : list) out.push_back(c.Get());
        return out;
    }

    // --- recorders ---

    std::vector<double> SoundTimes(const std::string& name) const {
        // Times come out in the order of playing, and a name that never played gives an empty
        // list.
        std::vector<double> out;
        for (const auto& s : sounds)
            if (s.name == name) out.push_back(s.time);
        return out;
    }
    int SoundCount(const std::string& name) const { return static_cast<int>(SoundTimes(name).size()); }
    std::vector<double> HapticTimes(HapticKind kind) const {
        std::vector<double> out;
        for (const auto& h : haptics)
            if (h.kind == kind) out.push_back(h.time);
        return out;
    }
    int HapticCount(HapticKind kind) const { return static_cast<int>(HapticTimes(kind).size()); }
    // Call it just before the action under test, so the counts cover only what follows.
    void ClearRecords() {
        sounds.clear();
        haptics.clear();
    }

    static constexpr glm::vec3 TrayLineAnchor{-4.0f, 0.0f, 8.0f};

    // Keeps the board's own lines ("NextLevel", content reports) out of the test output; tests
    // that look at them make a capture of their own.
    Engine::LogCapture quietLog;
    Engine::World world;
    BoardOptions options;
    std::vector<Engine::MaterialPtr> materials;
    Engine::MaterialPtr bodyMaterial;
    Engine::Camera* camera = nullptr;
    GameObject* trayLineParent = nullptr;
    GameObject* conveyorBeltParent = nullptr;
    std::vector<WaitingSlot*> slots;
    // Null until StartBoard sets it, and the board accessors follow it without a check.
    SortwellGameManager* manager = nullptr;
    std::vector<Stamp> sounds;
    std::vector<HapticStamp> haptics;
};

} // namespace BoardTest
