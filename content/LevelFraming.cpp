#include "content/LevelFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"
#include "content/UiStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

// A perspective view from a fixed rotation, for trying camera places without moving the camera.
struct View {
    glm::vec3 position;
    glm::vec3 right, up, forward;
    float tanHalf;
    glm::vec2 screen;

    View(glm::vec3 at, glm::quat rotation, float fieldOfView, glm::vec2 screenSize)
        : position(at), right(rotation * glm::vec3(1, 0, 0)), up(rotation * glm::vec3(0, 1, 0)),
          forward(rotation * glm::vec3(0, 0, 1)), tanHalf(std::tan(glm::radians(fieldOfView) * 0.5f)),
          screen(screenSize) {}

    float Depth(glm::vec3 point) const { return glm::dot(point - position, forward); }
    glm::vec2 Pixel(glm::vec3 point) const {
        const glm::vec3 d = point - position;
        const float depth = std::max(glm::dot(d, forward), 1e-4f);
        const float aspect = screen.x / screen.y;
        return {(glm::dot(d, right) / (depth * tanHalf * aspect) + 1.0f) * 0.5f * screen.x,
                (glm::dot(d, up) / (depth * tanHalf) + 1.0f) * 0.5f * screen.y};
    }
    // Pixels per world unit across the view at this depth.
    float PixelsPerUnit(float depth) const { return screen.y / (2.0f * depth * tanHalf); }
    Engine::UiRect Box(const std::vector<glm::vec3>& points) const {
        Engine::UiRect box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        for (const glm::vec3& point : points) {
            const glm::vec2 pixel = Pixel(point);
            box.min = glm::min(box.min, pixel);
            box.max = glm::max(box.max, pixel);
        }
        return box;
    }
};

void AddRendererCorners(const Engine::GameObject& root, std::vector<glm::vec3>& points) {
    for (const Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (!renderer->mesh || renderer->mesh->VertexCount() == 0) continue;
        const glm::vec3 min = renderer->mesh->boundsMin;
        const glm::vec3 max = renderer->mesh->boundsMax;
        for (int corner = 0; corner < 8; ++corner)
            points.push_back(renderer->GetGameObject().TransformPoint(
                {(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z}));
    }
}

// One belt's press area while it is being sized: the collider, and its box in the arrow's frame.
struct PressArea {
    Engine::BoxCollider* collider;
    glm::vec3 centre;
    glm::vec3 size;
    glm::vec3 arrowCentre; // the drawn arrow's middle, in the world
};

// The world direction of a local axis of the arrow, flattened onto the board.
glm::vec3 WorldAxis(const Engine::GameObject& object, glm::vec3 local) {
    const glm::vec3 axis = object.Rotation() * local;
    return glm::vec3(axis.x, 0.0f, axis.z);
}

// Which local axis (0 = x, 2 = z) of the arrow runs across the screen; the other runs up it.
int AcrossAxis(const Engine::GameObject& object) {
    const glm::vec3 x = WorldAxis(object, {1, 0, 0});
    return std::abs(x.x) >= std::abs(x.z) ? 0 : 2;
}

Engine::UiRect ProjectBox(const Engine::GameObject& object, glm::vec3 centre, glm::vec3 size, const Engine::Camera& camera) {
    Engine::UiRect box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = centre + size * 0.5f *
                                             glm::vec3((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                                       (corner & 4) ? 1.0f : -1.0f);
        const glm::vec2 pixel(camera.WorldToPixel(object.TransformPoint(local)));
        box.min = glm::min(box.min, pixel);
        box.max = glm::max(box.max, pixel);
    }
    return box;
}

// Grows an arrow's box until its screen box is at least `pixels` each way: across the belt
// evenly, and along it only away from the belt, so the area never reaches under the front cup.
void Grow(PressArea& area, float pixels, const Engine::Camera& camera) {
    const Engine::GameObject& object = area.collider->GetGameObject();
    const int across = AcrossAxis(object);
    const int along = 2 - across;
    for (int round = 0; round < 4; ++round) {
        const Engine::UiRect box = ProjectBox(object, area.centre, area.size, camera);
        const glm::vec2 shortfall = glm::max(glm::vec2(pixels) - box.Size(), glm::vec2(0.0f));
        if (shortfall.x <= 0.01f && shortfall.y <= 0.01f) return;
        for (const auto& [axis, missing] : {std::pair{across, shortfall.x}, std::pair{along, shortfall.y}}) {
            if (missing <= 0.0f) continue;
            glm::vec3 step(0.0f);
            step[axis] = 1.0f;
            const glm::vec2 a(camera.WorldToPixel(object.TransformPoint(area.centre)));
            const glm::vec2 b(camera.WorldToPixel(object.TransformPoint(area.centre + step)));
            const float perUnit = std::max(glm::length(b - a), 1e-3f);
            const float growth = missing / perUnit;
            area.size[axis] += growth;
            if (axis == 2) area.centre.z -= growth * 0.5f;
        }
    }
}

// A press between two arrows goes to the nearer one: where two grown areas meet, both stop at
// the line halfway between the arrows.
void Part(PressArea& a, PressArea& b) {
    const Engine::GameObject& objectA = a.collider->GetGameObject();
    const Engine::GameObject& objectB = b.collider->GetGameObject();
    const auto footprint = [](const PressArea& area) {
        const Engine::GameObject& object = area.collider->GetGameObject();
        const glm::vec3 p = object.TransformPoint(area.centre - area.size * 0.5f);
        const glm::vec3 q = object.TransformPoint(area.centre + area.size * 0.5f);
        return std::pair{glm::vec2(std::min(p.x, q.x), std::min(p.z, q.z)), glm::vec2(std::max(p.x, q.x), std::max(p.z, q.z))};
    };
    auto [minA, maxA] = footprint(a);
    auto [minB, maxB] = footprint(b);
    if (minA.x >= maxB.x || minB.x >= maxA.x || minA.y >= maxB.y || minB.y >= maxA.y) return;
    const glm::vec2 centreA(a.arrowCentre.x, a.arrowCentre.z);
    const glm::vec2 centreB(b.arrowCentre.x, b.arrowCentre.z);
    const int axis = std::abs(centreA.x - centreB.x) >= std::abs(centreA.y - centreB.y) ? 0 : 1;
    const float middle = (centreA[axis] + centreB[axis]) * 0.5f;
    if (centreA[axis] <= centreB[axis]) {
        maxA[axis] = std::min(maxA[axis], middle);
        minB[axis] = std::max(minB[axis], middle);
    } else {
        minA[axis] = std::max(minA[axis], middle);
        maxB[axis] = std::min(maxB[axis], middle);
    }
    for (auto [area, object, min, max] : {std::tuple{&a, &objectA, minA, maxA}, std::tuple{&b, &objectB, minB, maxB}}) {
        const float y = object->TransformPoint(area->centre).y;
        const glm::vec3 p = object->InverseTransformPoint({min.x, y, min.y});
        const glm::vec3 q = object->InverseTransformPoint({max.x, y, max.y});
        for (int k : {0, 2}) {
            area->centre[k] = (p[k] + q[k]) * 0.5f;
            area->size[k] = std::abs(q[k] - p[k]);
        }
    }
}

} // namespace

glm::vec3 LevelFraming::FitPosition(const std::vector<glm::vec3>& points, glm::quat rotation, float fieldOfView,
                                    glm::vec2 screen, Engine::UiRect area, float maxPixelsPerUnit, glm::vec3 start) {
    if (points.empty() || !area.HasArea()) return start;
    glm::vec3 middle(0.0f);
    for (const glm::vec3& point : points) middle += point;
    middle /= float(points.size());
    View view(start, rotation, fieldOfView, screen);
    // Nearly parallel rays make the board's screen size close to inversely proportional to
    // its distance, so a few rounds of "scale the distance, then slide to the middle" settle.
    for (int round = 0; round < 12; ++round) {
        const Engine::UiRect box = view.Box(points);
        float shrink = std::max(box.Size().x / area.Size().x, box.Size().y / area.Size().y);
        const float depth = std::max(view.Depth(middle), 1.0f);
        const float pixelsPerUnit = view.PixelsPerUnit(depth) / shrink;
        if (pixelsPerUnit > maxPixelsPerUnit) shrink *= pixelsPerUnit / maxPixelsPerUnit;
        view.position -= view.forward * (depth * shrink - depth);

        const Engine::UiRect moved = view.Box(points);
        const glm::vec2 offset = moved.Center() - area.Center();
        const float unitsPerPixel = 1.0f / view.PixelsPerUnit(std::max(view.Depth(middle), 1.0f));
        view.position += view.right * offset.x * unitsPerPixel + view.up * offset.y * unitsPerPixel;
    }
    return view.position;
}

float LevelFraming::ReferenceUnit() const {
    const Engine::World& world = GetWorld();
    return std::min(float(world.ScreenWidth()) / UiStyle::ReferenceResolution.x,
                    float(world.ScreenHeight()) / UiStyle::ReferenceResolution.y);
}

Engine::UiRect LevelFraming::FreeArea() const {
    const Engine::World& world = GetWorld();
    const float unit = ReferenceUnit();
    const glm::vec2 screen(float(world.ScreenWidth()), float(world.ScreenHeight()));
    float top = screen.y;
    const UISystems::UIManager* ui = UISystems::UIManager::instance.Get();
    if (const Engine::CanvasGroup* overlay = ui ? ui->GAME.Get() : nullptr)
        for (const Engine::GameObject* element : overlay->GetGameObject().Children())
            if (const auto* rect = element->GetComponent<Engine::RectTransform>(); rect && element->IsActiveInHierarchy())
                top = std::min(top, rect->ScreenRect().min.y);
    return {{SideMargin * unit, BottomMargin * unit}, {screen.x - SideMargin * unit, top - DisplayGap * unit}};
}

namespace {

// A line's rail is built for every place a line has; it is cut to the trays of the level, so
// a short line does not draw a long empty track up the screen.
void TrimRails(const SortwellGameManager& manager) {
    constexpr float RailFront = 0.95f; // the rail reaches this far past its first and last place
    const float fullLength = BoardGeometry::TrayPlaceSpacing * float(BoardGeometry::TrayPlacesPerLine - 1) + 2.0f * RailFront;
    for (const Engine::Ref<TraysCtr>& line : manager.traysCtrs) {
        if (!line) continue;
        Engine::GameObject* rail = line->GetGameObject().FindChild("Rail");
        if (!rail) continue;
        const int trays = std::clamp(static_cast<int>(line->trays.size()), 1, BoardGeometry::TrayPlacesPerLine);
        const float scale = (BoardGeometry::TrayPlaceSpacing * float(trays - 1) + 2.0f * RailFront) / fullLength;
        rail->SetLocalScale({1.0f, 1.0f, scale});
        rail->SetLocalPosition({0.0f, 0.0f, RailFront * (scale - 1.0f)});
    }
}

} // namespace

std::vector<glm::vec3> LevelFraming::BoardPoints(const SortwellGameManager& manager) const {
    std::vector<glm::vec3> points;
    if (const Engine::GameObject* lines = manager.trayLineParent.Get()) AddRendererCorners(*lines, points);
    if (const Engine::GameObject* belts = manager.conveyorBeltParent.Get()) AddRendererCorners(*belts, points);
    for (const Engine::Ref<WaitingSlot>& slot : manager.waitingSlots)
        if (slot) AddRendererCorners(slot->GetGameObject(), points);
    return points;
}

void LevelFraming::FitPressAreas(const SortwellGameManager& manager, const Engine::Camera& camera) {
    std::vector<PressArea> areas;
    for (const Engine::Ref<ConveyorBelt>& belt : manager.conveyorBelts) {
        if (!belt) continue;
        for (Engine::BoxCollider* collider : belt->GetGameObject().GetComponentsInChildren<Engine::BoxCollider>()) {
            if (collider->GetGameObject().tag != "Arrow") continue;
            // Always from the drawn arrow, so a screen that grows back gives back the space.
            const glm::vec3 centre{0.0f, BeltTemplates::ArrowCentre.y - BeltTemplates::SurfaceHeight, 0.0f};
            areas.push_back({collider, centre, BeltTemplates::ArrowSize, collider->GetGameObject().TransformPoint(centre)});
            break;
        }
    }
    const float pixels = MinPressSize * ReferenceUnit();
    for (PressArea& area : areas) Grow(area, pixels, camera);
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) Part(areas[i], areas[j]);
    for (const PressArea& area : areas) {
        area.collider->center = area.centre;
        area.collider->size = area.size;
    }
}

void LevelFraming::Fit() {
    Engine::World& world = GetWorld();
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    if (!camera || !manager || world.ScreenWidth() <= 0 || world.ScreenHeight() <= 0) return;
    if (!isFitted) TrimRails(*manager);
    const std::vector<glm::vec3> points = BoardPoints(*manager);
    const glm::vec2 screen(float(world.ScreenWidth()), float(world.ScreenHeight()));
    const float fieldOfView = SortwellGameManager::FittedFieldOfView(world.ScreenWidth(), world.ScreenHeight());
    const float maxPixelsPerUnit = MaxCupWidth * ReferenceUnit() / BoardGeometry::CupWidth;
    GetGameObject().SetPosition(FitPosition(points, GetGameObject().Rotation(), fieldOfView, screen, FreeArea(),
                                            maxPixelsPerUnit, GetGameObject().Position()));
    // The press areas are sized for the view the tween ends on.
    const float shownFieldOfView = camera->fieldOfView;
    camera->fieldOfView = fieldOfView;
    FitPressAreas(*manager, *camera);
    camera->fieldOfView = shownFieldOfView;
    fittedScreen = {world.ScreenWidth(), world.ScreenHeight()};
    isFitted = true;
}

void LevelFraming::Update() {
    const Engine::World& world = GetWorld();
    if (isFitted && fittedScreen == glm::ivec2(world.ScreenWidth(), world.ScreenHeight())) return;
    Fit();
}

} // namespace Sortwell
