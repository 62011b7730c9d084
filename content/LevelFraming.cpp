#include "content/LevelFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

// The drawn arrow's middle in the frame of its collider's object.
const glm::vec3 DrawnArrowCentre{0.0f, BeltTemplates::ArrowCentre.y - BeltTemplates::SurfaceHeight, 0.0f};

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


// Where a ray from `eye` towards `target` enters a box of an object's frame, as a share of the
// way (0 at the eye, 1 at the target), if it does before reaching the target.
std::optional<float> EntryBefore(const Engine::GameObject& object, glm::vec3 centre, glm::vec3 size, glm::vec3 eye,
                                 glm::vec3 target) {
    const glm::vec3 from = object.InverseTransformPoint(eye) - centre;
    const glm::vec3 way = object.InverseTransformPoint(target) - centre - from;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float half = size[k] * 0.5f;
        if (std::abs(way[k]) < 1e-6f) {
            if (std::abs(from[k]) > half) return std::nullopt;
            continue;
        }
        float t0 = (-half - from[k]) / way[k];
        float t1 = (half - from[k]) / way[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

// Points on the faces of a drawn arrow that the eye looks at: what a player sees of it.
std::vector<glm::vec3> SeenPoints(const PressArea& area, glm::vec3 eye) {
    const Engine::GameObject& object = area.collider->GetGameObject();
    const glm::vec3 centre = DrawnArrowCentre;
    const glm::vec3 half = BeltTemplates::ArrowSize * 0.5f;
    const glm::vec3 localEye = object.InverseTransformPoint(eye) - centre;
    std::vector<glm::vec3> points;
    for (int k = 0; k < 3; ++k)
        for (float side : {-1.0f, 1.0f}) {
            if ((localEye[k] - side * half[k]) * side <= 0.0f) continue; // faces away
            const int u = (k + 1) % 3;
            const int v = (k + 2) % 3;
            constexpr int Steps = 8;
            for (int a = 0; a <= Steps; ++a)
                for (int b = 0; b <= Steps; ++b) {
                    glm::vec3 local(0.0f);
                    local[k] = side * half[k];
                    local[u] = (float(2 * a) / Steps - 1.0f) * half[u];
                    local[v] = (float(2 * b) / Steps - 1.0f) * half[v];
                    points.push_back(object.TransformPoint(centre + local));
                }
        }
    return points;
}

// Looked at a little wider than it is, so that a sliver of an area thinner than the spacing of
// the points cannot slip between them.
bool Catches(const PressArea& area, glm::vec3 centre, glm::vec3 size, glm::vec3 eye, const std::vector<glm::vec3>& points) {
    constexpr float Margin = 0.1f;
    size += glm::vec3(Margin, 0.0f, Margin);
    const Engine::GameObject& object = area.collider->GetGameObject();
    for (const glm::vec3& point : points)
        if (const auto entry = EntryBefore(object, centre, size, eye, point); entry && *entry < 0.999f) return true;
    return false;
}

// A press on a drawn arrow belongs to its own belt. Where the grown area of a belt laid over
// another would catch a ray to the lower arrow's visible face before it gets there, one of its grown sides is drawn back, the
// one that keeps the most area; never into its own drawn arrow, whose pixels are its own.
bool KeepOff(PressArea& area, const PressArea& other, glm::vec3 eye) {
    const Engine::GameObject& object = area.collider->GetGameObject();
    std::vector<glm::vec3> points;
    for (const glm::vec3& point : SeenPoints(other, eye)) {
        // Hidden behind this belt's own drawn arrow: that is what the player sees there.
        const auto ownEntry = EntryBefore(object, DrawnArrowCentre, BeltTemplates::ArrowSize, eye, point);
        if (!ownEntry || *ownEntry >= 0.999f) points.push_back(point);
    }
    if (!Catches(area, area.centre, area.size, eye, points)) return false;
    const glm::vec3 drawnMin = DrawnArrowCentre - BeltTemplates::ArrowSize * 0.5f;
    const glm::vec3 drawnMax = DrawnArrowCentre + BeltTemplates::ArrowSize * 0.5f;
    std::optional<std::pair<glm::vec3, glm::vec3>> best;
    float bestArea = -1.0f;
    for (int k : {0, 2})
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 min = area.centre - area.size * 0.5f;
            glm::vec3 max = area.centre + area.size * 0.5f;
            const float limit = side > 0.0f ? std::max(drawnMax[k], min[k]) : std::min(drawnMin[k], max[k]);
            float& face = side > 0.0f ? max[k] : min[k];
            const float grown = face;
            face = limit;
            if (Catches(area, (min + max) * 0.5f, max - min, eye, points)) continue;
            float clear = limit;
            float caught = grown;
            for (int step = 0; step < 20; ++step) {
                face = (clear + caught) * 0.5f;
                (Catches(area, (min + max) * 0.5f, max - min, eye, points) ? caught : clear) = face;
            }
            face = clear;
            const float kept = (max.x - min.x) * (max.z - min.z);
            if (kept > bestArea) {
                bestArea = kept;
                best = std::pair{(min + max) * 0.5f, max - min};
            }
        }
    if (!best) {
        // No one side will do: the area falls back to the arrow as drawn, across the grown depth.
        const glm::vec3 centre = area.centre;
        const glm::vec3 size = area.size;
        best = std::pair{glm::vec3(DrawnArrowCentre.x, centre.y, DrawnArrowCentre.z),
                         glm::vec3(BeltTemplates::ArrowSize.x, size.y, BeltTemplates::ArrowSize.z)};
    }
    area.centre = best->first;
    area.size = best->second;
    return true;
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
            const glm::vec3 centre = DrawnArrowCentre;
            areas.push_back({collider, centre, BeltTemplates::ArrowSize, collider->GetGameObject().TransformPoint(centre)});
            break;
        }
    }
    const float pixels = MinPressSize * ReferenceUnit();
    for (PressArea& area : areas) Grow(area, pixels, camera);
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) Part(areas[i], areas[j]);
    const glm::vec3 eye = camera.GetGameObject().Position();
    givingWay.clear();
    for (size_t i = 0; i < areas.size(); ++i) {
        bool isGivingWay = false;
        for (size_t j = 0; j < areas.size(); ++j)
            if (i != j && areas[i].arrowCentre.y > areas[j].arrowCentre.y + 0.1f && KeepOff(areas[i], areas[j], eye))
                isGivingWay = true;
        if (isGivingWay) givingWay.emplace_back(&areas[i].collider->GetGameObject());
    }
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
    if (!IsFitted) TrimRails(*manager);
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
    IsFitted = true;
}

bool LevelFraming::IsGivingWay(const Engine::GameObject& arrow) const {
    return std::any_of(givingWay.begin(), givingWay.end(),
                       [&](const Engine::Ref<Engine::GameObject>& given) { return given.Get() == &arrow; });
}

void LevelFraming::Update() {
    const Engine::World& world = GetWorld();
    if (IsFitted && fittedScreen == glm::ivec2(world.ScreenWidth(), world.ScreenHeight())) return;
    Fit();
}

} // namespace Sortwell
