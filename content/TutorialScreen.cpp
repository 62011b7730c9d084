#include "content/TutorialScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/PictureKit.h"
#include "content/ScreenKit.h"
#include "content/TutorialCard.h"
#include "content/TutorialPointer.h"
#include "content/UiStyle.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/ui/TutorialManager.h"

namespace Sortwell {

namespace {
using Engine::GameObject;
using UISystems::UIManager;
using PixelFinder = std::function<std::optional<glm::vec2>(Engine::World&)>;
constexpr glm::vec2 Centre = ScreenKit::Centre;
constexpr glm::vec2 Top = ScreenKit::Top;
constexpr glm::vec2 Bottom = ScreenKit::Bottom;

// --- pictures, drawn once from distance functions ---

struct Layer {
    float distance;  // of the shape's edge
    glm::vec3 fill;
};

// Paints a sprite from a function giving the outline distance and the fill at each pixel
// centre (x right, y down, in sprite pixels): the fill inside, an ink outline around it.
Engine::SpritePtr Paint(const std::string& name, int width, int height, float outline,
                        const std::function<Layer(glm::vec2)>& shape) {
    const glm::vec3 ink{UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b};
    return PictureKit::PaintLater(name, width, height, 1, [ink, outline, shape](glm::vec2 p) {
        const Layer layer = shape(p);
        const float inner = PictureKit::Coverage(layer.distance + outline); // the fill, inside the outline
        const float outer = PictureKit::Coverage(layer.distance);           // fill and outline together
        return glm::vec4(glm::mix(ink, layer.fill, inner), outer);
    });
}

// A hand pointing up: the fingertip is at the top, a little left of the middle.
constexpr int HandWidth = 128;
constexpr int HandHeight = 168;
constexpr glm::vec2 Fingertip{52.0f, 4.0f};

// Which way the hand points: up from below its target, across from either side, or down.
enum class Pointing { Up, Left, Right, Down };

// The hand pointing up, at a pixel of its own picture (x right, y down).
Layer UpwardHand(glm::vec2 p) {
    const glm::vec3 skin{1.0f, 0.93f, 0.84f};
    const glm::vec3 sleeve{UiStyle::Tool.r, UiStyle::Tool.g, UiStyle::Tool.b};
    const float finger = PictureKit::Capsule(p, {52.0f, 20.0f}, {52.0f, 92.0f}, 15.0f);
    const float palm = PictureKit::Box(p, {68.0f, 118.0f}, {38.0f, 30.0f}, 20.0f);
    // The curled fingers show as knuckles along the top of the fist.
    const float knuckles = std::min({PictureKit::Capsule(p, {82.0f, 92.0f}, {82.0f, 104.0f}, 13.0f),
                                     PictureKit::Capsule(p, {100.0f, 96.0f}, {100.0f, 108.0f}, 12.0f)});
    const float thumb = PictureKit::Capsule(p, {22.0f, 98.0f}, {44.0f, 126.0f}, 12.0f);
    const float hand = std::min({finger, palm, knuckles, thumb});
    const float cuff = PictureKit::Box(p, {68.0f, 156.0f}, {34.0f, 9.0f}, 5.0f);
    if (cuff < hand) return Layer{cuff, sleeve};
    return Layer{hand, skin};
}

bool IsAcross(Pointing way) { return way == Pointing::Left || way == Pointing::Right; }

// The upward picture turned to point the other ways (a turn by a quarter lays it on its side).
glm::vec2 UpwardPixel(Pointing way, glm::vec2 p) {
    const float h = static_cast<float>(HandHeight);
    switch (way) {
    case Pointing::Left: return {p.y, p.x};
    case Pointing::Right: return {p.y, h - p.x};
    case Pointing::Down: return {p.x, h - p.y};
    case Pointing::Up: break;
    }
    return p;
}

Engine::SpritePtr HandSprite(Pointing way) {
    static const Engine::SpritePtr sprites[] = {
        Paint("TutorialHand", HandWidth, HandHeight, 6.0f, [](glm::vec2 p) { return UpwardHand(p); }),
        Paint("TutorialHandLeft", HandHeight, HandWidth, 6.0f,
              [](glm::vec2 p) { return UpwardHand(UpwardPixel(Pointing::Left, p)); }),
        Paint("TutorialHandRight", HandHeight, HandWidth, 6.0f,
              [](glm::vec2 p) { return UpwardHand(UpwardPixel(Pointing::Right, p)); }),
        Paint("TutorialHandDown", HandWidth, HandHeight, 6.0f,
              [](glm::vec2 p) { return UpwardHand(UpwardPixel(Pointing::Down, p)); }),
    };
    return sprites[static_cast<int>(way)];
}

// The hand standing at its target, pointing `way`: its fingertip just off the target and the
// nudge drawing it back along the finger.
TutorialPointer::Pose HandPose(Pointing way) {
    constexpr float Scale = 1.5f;   // reference units per pixel of the picture
    constexpr float Standoff = 44.0f;
    constexpr float Nudge = 36.0f;
    const glm::vec2 upright{HandWidth * Scale, HandHeight * Scale};
    // The fingertip in the turned picture, as fractions from its bottom-left corner.
    const glm::vec2 tip{Fingertip.x / HandWidth, 1.0f - Fingertip.y / HandHeight};
    TutorialPointer::Pose pose;
    pose.sprite = HandSprite(way);
    pose.size = IsAcross(way) ? glm::vec2(upright.y, upright.x) : upright;
    glm::vec2 along{0.0f, -1.0f}; // from the target towards the wrist
    switch (way) {
    case Pointing::Up: pose.pivot = tip; break;
    case Pointing::Down: pose.pivot = {tip.x, 1.0f - tip.y}; along = {0.0f, 1.0f}; break;
    case Pointing::Left: pose.pivot = {1.0f - tip.y, 1.0f - tip.x}; along = {1.0f, 0.0f}; break;
    case Pointing::Right: pose.pivot = {tip.y, 1.0f - tip.x}; along = {-1.0f, 0.0f}; break;
    }
    pose.offset = along * Standoff;
    pose.nudge = along * Nudge;
    return pose;
}

// A rounded frame, sliced so that it keeps its line width at any size.
Engine::SpritePtr FrameSprite() {
    static const Engine::SpritePtr sprite = [] {
        constexpr int Size = 96;
        constexpr float Radius = 40.0f;
        constexpr float Line = 12.0f;
        auto s = std::make_shared<Engine::Sprite>(*PictureKit::PaintLater("TutorialFrame", Size, Size, 1, [](glm::vec2 p) {
            const float edge = PictureKit::Box(p, glm::vec2(Size * 0.5f), glm::vec2(Size * 0.5f - 2.0f), Radius);
            const float band = std::abs(edge + Line * 0.5f) - Line * 0.5f;
            return glm::vec4(1.0f, 1.0f, 1.0f, PictureKit::Coverage(band));
        }));
        for (float& b : s->border) b = 44.0f;
        return s;
    }();
    return sprite;
}

// --- where the marks point: found on the board while a step shows ---

SortwellGameManager* Board() { return SortwellGameManager::instance.Get(); }

std::optional<glm::vec2> PixelOf(Engine::World& world, glm::vec3 worldPoint) {
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const glm::vec3 pixel = camera->WorldToPixel(worldPoint);
    if (pixel.z <= 0.0f) return std::nullopt;
    return glm::vec2(pixel.x, pixel.y);
}

// The arrow of the first belt that holds cups and is (or is not) covered by another belt.
std::optional<glm::vec2> BeltArrow(Engine::World& world, bool isCovered) {
    SortwellGameManager* board = Board();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!board || !camera) return std::nullopt;
    for (const auto& beltRef : board->conveyorBelts) {
        const ConveyorBelt* belt = beltRef.Get();
        if (!belt || belt->cupsOnBelt.empty() || belt->IsActiveStart == isCovered) continue;
        if (auto pixel = ArrowLocator::ArrowPixel(*belt, *camera)) return pixel;
        // A covered belt's arrow may be out of reach of rays; its front place still shows it.
        return PixelOf(world, belt->GetGameObject().Position());
    }
    return std::nullopt;
}

std::optional<glm::vec2> FreeBeltArrow(Engine::World& world) { return BeltArrow(world, false); }
std::optional<glm::vec2> CoveredBeltArrow(Engine::World& world) { return BeltArrow(world, true); }

// The front tray of the first tray line that has one.
std::optional<glm::vec2> FrontTray(Engine::World& world) {
    SortwellGameManager* board = Board();
    if (!board) return std::nullopt;
    for (const auto& lineRef : board->traysCtrs) {
        const TraysCtr* line = lineRef.Get();
        if (!line || line->trays.empty()) continue;
        if (const Tray* tray = line->trays.front().Get()) return PixelOf(world, tray->GetGameObject().Position());
    }
    return std::nullopt;
}

// The middle of the row of waiting slots.
std::optional<glm::vec2> SlotRow(Engine::World& world) {
    SortwellGameManager* board = Board();
    if (!board) return std::nullopt;
    glm::vec3 sum{0.0f};
    int count = 0;
    for (const auto& slotRef : board->waitingSlots) {
        if (const WaitingSlot* slot = slotRef.Get()) {
            sum += slot->GetGameObject().Position();
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return PixelOf(world, sum / static_cast<float>(count));
}

// --- the pieces of a step ---

// Pivot at the fingertip: the hand's tip touches the target. It hangs below it where there is
// room, else stands beside it or above it, so the whole hand stays on screen.
TutorialPointer& HandMark(Engine::World& world, GameObject& step, int index, PixelFinder target, glm::vec2 builtAt) {
    GameObject& hand = world.CreateObject("TutorialHand" + std::to_string(index), &step);
    const TutorialPointer::Pose upward = HandPose(Pointing::Up);
    auto& rect = UiStyle::Place(hand, Centre, builtAt, upward.size);
    rect.pivot = upward.pivot;
    auto& image = hand.AddComponent<Engine::Image>();
    image.sprite = upward.sprite;
    image.IsPointerTarget = false;
    auto& pointer = hand.AddComponent<TutorialPointer>();
    pointer.target = std::move(target);
    for (Pointing way : {Pointing::Up, Pointing::Left, Pointing::Right, Pointing::Down}) pointer.poses.push_back(HandPose(way));
    pointer.period = 0.9f;
    return pointer;
}

TutorialPointer& FrameMark(Engine::World& world, GameObject& step, int index, PixelFinder target, glm::vec2 size,
                           glm::vec2 builtAt) {
    GameObject& frame = world.CreateObject("TutorialFrame" + std::to_string(index), &step);
    UiStyle::Place(frame, Centre, builtAt, size);
    auto& image = frame.AddComponent<Engine::Image>();
    image.sprite = FrameSprite();
    image.type = Engine::ImageType::Sliced;
    image.color = UiStyle::Gold;
    image.IsPointerTarget = false;
    auto& pointer = frame.AddComponent<TutorialPointer>();
    pointer.target = std::move(target);
    pointer.swell = 0.08f;
    pointer.period = 0.9f;
    return pointer;
}

// The card that says what to do. Its home is the top or the bottom band of the screen; it
// moves off whatever of the board or the step's marks would lie under it.
void Bubble(Engine::World& world, GameObject& step, int index, bool isAtTop, const std::string& title,
            const std::string& body, std::initializer_list<TutorialPointer*> marks) {
    const std::string n = std::to_string(index);
    const glm::vec2 anchor = isAtTop ? Top : Bottom;
    // Built at its home in the widest layout; it takes its place and shape once it shows.
    GameObject& panel = UiStyle::Panel(world, step, "TutorialBubble" + n, anchor, {0.0f, isAtTop ? -430.0f : 190.0f},
                                       {TutorialCard::Widths().front(), 360.0f}, UiStyle::Card, 56.0f).GetGameObject();
    Engine::Text& titleText = UiStyle::Label(world, panel, "TutorialTitle" + n, title, Centre, {0.0f, 110.0f},
                                             {900.0f, 90.0f}, 70.0f, UiStyle::Ribbon);
    Engine::Text& bodyText = UiStyle::Label(world, panel, "TutorialText" + n, body, Centre, {0.0f, -8.0f},
                                            {900.0f, 170.0f}, 50.0f, UiStyle::Ink);
    Engine::Text& hintText = UiStyle::Label(world, panel, "TutorialHint" + n, "Tap to continue", Centre,
                                            {0.0f, -132.0f}, {900.0f, 60.0f}, 38.0f,
                                            glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.55f));
    auto& placement = panel.AddComponent<TutorialCard>();
    placement.title = &titleText;
    placement.body = &bodyText;
    placement.hint = &hintText;
    for (TutorialPointer* mark : marks) placement.marks.emplace_back(mark);
    placement.IsHomeAtTop = isAtTop;
    placement.homeDistance = isAtTop ? 430.0f : 190.0f;
}

GameObject& Step(Engine::World& world, GameObject& group, int index) {
    GameObject& step = UiStyle::Filling(world, group, "TutorialStep" + std::to_string(index));
    // Shown one at a time by the tutorial manager.
    step.SetActive(false);
    return step;
}

} // namespace

void TutorialScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    // The whole screen is the dismiss control: the first press after the hint shows closes it.
    // The steps drawn over it leave the pointer to it.
    GameObject& close = UiStyle::Filling(world, group, "CloseTutorialButton");
    close.AddComponent<Engine::Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f);
    close.AddComponent<Engine::Button>().onClick.Add(ScreenKit::Call(ui, &UIManager::CloseMenu));

    auto& tutorial = group.AddComponent<UISystems::TutorialManager>();

    // Level 1: the one move of the game.
    GameObject& press = Step(world, group, 0);
    TutorialPointer& pressFrame = FrameMark(world, press, 0, FreeBeltArrow, {170.0f, 170.0f}, {0.0f, -500.0f});
    TutorialPointer& pressHand = HandMark(world, press, 0, FreeBeltArrow, {0.0f, -560.0f});
    Bubble(world, press, 0, true, "Tap the arrow", "The front cups leave the belt and fly to the tray of their colour",
           {&pressFrame, &pressHand});

    // Level 2: what a tray does once it is full, and why colours in a row matter.
    GameObject& trays = Step(world, group, 1);
    TutorialPointer& traysFrame = FrameMark(world, trays, 1, FrontTray, {300.0f, 170.0f}, {-300.0f, 400.0f});
    TutorialPointer& traysHand = HandMark(world, trays, 1, FrontTray, {-300.0f, 320.0f});
    Bubble(world, trays, 1, false, "Fill the trays",
           "Cups of one colour in a row go together. A full tray closes and flies off, and the next one moves up",
           {&traysFrame, &traysHand});

    // Level 6: the waiting slots.
    GameObject& slots = Step(world, group, 2);
    TutorialPointer& slotsFrame = FrameMark(world, slots, 2, SlotRow, {900.0f, 120.0f}, {0.0f, 160.0f});
    TutorialPointer& slotsHand = HandMark(world, slots, 2, SlotRow, {0.0f, 100.0f});
    Bubble(world, slots, 2, false, "Waiting slots",
           "Cups no tray can take wait here, one colour to a slot, until a tray of their colour comes up. If no slot can take them, the level is lost",
           {&slotsFrame, &slotsHand});

    // Level 11: belts under belts.
    GameObject& covered = Step(world, group, 3);
    TutorialPointer& coveredFrame = FrameMark(world, covered, 3, CoveredBeltArrow, {170.0f, 170.0f}, {-300.0f, -500.0f});
    TutorialPointer& coveredHand = HandMark(world, covered, 3, CoveredBeltArrow, {-300.0f, -560.0f});
    Bubble(world, covered, 3, true, "Covered belts", "A belt under another one stays shut until the belt on top is empty",
           {&coveredFrame, &coveredHand});

    for (GameObject* step : {&press, &trays, &slots, &covered}) tutorial._listTutorial.emplace_back(step);

}

} // namespace Sortwell
