/*
 * Measures where the pieces of the running game land on the screen and gives the result as JSON or
 * as a flat list of rectangles. Measure reads the overlay's elements first, then walks the
 * manager's tray lines and belts if both a main camera and a manager exist. World pieces are
 * projected point by point into a ScreenBox, which yields nothing once a point lies behind the
 * camera. Entry i of belts, pressAreas, pressAreasGiveWay and cups belongs to belt i of the
 * manager, so each pass over a belt must add to all four.
 */
#include "content/BoardLayoutReport.h"

#include <algorithm>
#include <cmath>

#include "content/LevelFraming.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

using Rect = BoardLayoutReport::Rect;

// Grows a screen box by the eight corners of a local box seen through the camera. A corner
// behind the camera spoils the whole box: its mirrored pixel would lie.
class ScreenBox {
public:
    void AddLocalBox(const Engine::GameObject& object, glm::vec3 min, glm::vec3 max, const Engine::Camera& camera) {
        const glm::mat4& toWorld = object.LocalToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the counter picks min or max on one axis: corner 5, binary 101, takes
            // max.x, min.y and max.z. All eight are needed because a rotated box can have its
            // screen extremes at any corner.
            const glm::vec3 local{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
            const glm::vec3 pixel = camera.WorldToPixel(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
            if (pixel.z <= 0.0f) IsBehind = true;
            // The first point replaces the rectangle, so its starting value never widens the
            // result.
            rect.min = IsEmpty ? glm::vec2(pixel) : glm::min(rect.min, glm::vec2(pixel));
            rect.max = IsEmpty ? glm::vec2(pixel) : glm::max(rect.max, glm::vec2(pixel));
            IsEmpty = false;
        }
    }
    // Every vertex as drawn, so a rounded or bevelled piece is measured to its outline and not
    // to the corners of its box, which stand off it in perspective.
    void AddLocalPoints(const Engine::GameObject& object, const std::vector<glm::vec3>& points, const Engine::Camera& camera) {
        const glm::mat4& toWorld = object.LocalToWorld();
        for (const glm::vec3& local : points) {
            const glm::vec3 pixel = camera.WorldToPixel(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
            // The flag is never cleared, so a single vertex behind the camera voids everything
            // gathered in this box.
            if (pixel.z <= 0.0f) IsBehind = true;
            rect.min = IsEmpty ? glm::vec2(pixel) : glm::min(rect.min, glm::vec2(pixel));
            rect.max = IsEmpty ? glm::vec2(pixel) : glm::max(rect.max, glm::vec2(pixel));
            IsEmpty = false;
        }
    }
    // Empty when no point was added, as for an object with nothing drawn, or when a point was
    // behind the camera.
    std::optional<Rect> Result() const {
        if (IsEmpty || IsBehind) return std::nullopt;
        return rect;
    }

private:
    Rect rect;
    bool IsEmpty = true;
    bool IsBehind = false;
};

// Walks the tree from the given object and leaves out inactive branches whole. The root is exempt
// from the cup test, otherwise a cup could not be measured on its own.
void AddDrawn(const Engine::GameObject& object, const Engine::Camera& camera, ScreenBox& box, bool isRoot) {
    if (!object.IsActiveInHierarchy()) return;
    // A cup resting on a belt or in a tray is measured as a cup, not as part of its holder.
    if (!isRoot && object.GetComponent<Cup>()) return;
    // An object without a usable mesh adds no points itself, but its children are still visited.
    if (const auto* renderer = object.GetComponent<Engine::MeshRenderer>();
        renderer && renderer->IsEnabled() && renderer->mesh && renderer->mesh->VertexCount() > 0)
        box.AddLocalPoints(object, renderer->mesh->positions, camera);
    for (const Engine::GameObject* child : object.Children()) AddDrawn(*child, camera, box, false);
}

nlohmann::json RectJson(const Rect& rect) {
    // A tenth of a pixel is finer than anything a layout check needs.
    const auto round = [](float v) { return std::round(double(v) * 10.0) / 10.0; };
    return nlohmann::json::array({round(rect.min.x), round(rect.min.y), round(rect.max.x), round(rect.max.y)});
}

// A missing rectangle is written as null, which keeps the later entries at their belt's index.
nlohmann::json RectJson(const std::optional<Rect>& rect) { return rect ? RectJson(*rect) : nlohmann::json(nullptr); }

void MeasureDisplay(BoardLayoutReport& report) {
    const UISystems::UIManager* ui = UISystems::UIManager::instance.Get();
    const Engine::CanvasGroup* overlay = ui ? ui->GAME.Get() : nullptr;
    if (!overlay) return;
    for (const Engine::GameObject* element : overlay->GetGameObject().Children()) {
        if (!element->IsActiveInHierarchy()) continue;
        if (const auto* rect = element->GetComponent<Engine::RectTransform>())
            report.display.emplace_back(element->name, rect->ScreenRect());
    }
}

void MeasureBoard(BoardLayoutReport& report, const SortwellGameManager& manager, const Engine::Camera& camera) {
    for (const Engine::Ref<TraysCtr>& line : manager.traysCtrs) {
        // The list is added before the check, so an empty line reference still takes up its index.
        // Inside a line, trays that are missing or give no bounds are dropped, so a position there
        // is not a tray index.
        std::vector<Rect>& rects = report.trays.emplace_back();
        if (!line) continue;
        for (const Engine::Ref<Tray>& tray : line->trays)
            if (tray)
                if (auto rect = BoardLayoutReport::DrawnBounds(tray->GetGameObject(), camera)) rects.push_back(*rect);
    }
    for (const Engine::Ref<ConveyorBelt>& belt : manager.conveyorBelts) {
        std::vector<Rect>& cupRects = report.cups.emplace_back();
        if (!belt) {
            // Placeholders for an empty belt reference: no bounds, no press area, not giving way,
            // and the empty cup list added above.
            report.belts.emplace_back();
            report.pressAreas.emplace_back();
            report.pressAreasGiveWay.push_back(false);
            continue;
        }
        const Engine::GameObject* body = belt->GetGameObject().FindChild("Body");
        // Measuring the body alone keeps the arrow out of the belt's rectangle. A belt without a
        // Body child is measured whole, less its cups.
        report.belts.push_back(BoardLayoutReport::DrawnBounds(body ? *body : belt->GetGameObject(), camera));
        report.pressAreas.push_back(BoardLayoutReport::PressArea(belt->GetGameObject(), camera));
        const LevelFraming* framing = camera.GetGameObject().GetComponent<LevelFraming>();
        // Stays false when the camera's object has no LevelFraming. If several colliders carry the
        // Arrow tag, the last one decides.
        bool isGivingWay = false;
        if (framing)
            for (const Engine::BoxCollider* collider : belt->GetGameObject().GetComponentsInChildren<Engine::BoxCollider>())
                if (collider->GetGameObject().tag == "Arrow") isGivingWay = framing->IsGivingWay(collider->GetGameObject());
        report.pressAreasGiveWay.push_back(isGivingWay);
        for (const Engine::Ref<Cup>& cup : belt->cupsOnBelt)
            if (cup)
                if (auto rect = BoardLayoutReport::DrawnBounds(cup->GetGameObject(), camera)) cupRects.push_back(*rect);
    }
}

} // namespace

std::optional<Rect> BoardLayoutReport::DrawnBounds(const Engine::GameObject& object, const Engine::Camera& camera) {
    ScreenBox box;
    AddDrawn(object, camera, box, true);
    return box.Result();
}

// Takes the first enabled collider tagged Arrow that rays can hit, and measures the collider's
// box, not the drawn arrow. If that box reaches behind the camera the result is empty, and no
// further collider is tried.
std::optional<Rect> BoardLayoutReport::PressArea(const Engine::GameObject& belt, const Engine::Camera& camera) {
    for (const Engine::BoxCollider* collider : belt.GetComponentsInChildren<Engine::BoxCollider>()) {
        if (!collider->IsEnabled() || !collider->IsRaycastTarget || collider->GetGameObject().tag != "Arrow") continue;
        ScreenBox box;
        box.AddLocalBox(collider->GetGameObject(), collider->center - collider->size * 0.5f,
                        collider->center + collider->size * 0.5f, camera);
        return box.Result();
    }
    return std::nullopt;
}

BoardLayoutReport BoardLayoutReport::Measure(Engine::World& world) {
    BoardLayoutReport report;
    MeasureDisplay(report);
    const Engine::Camera* camera = Engine::Camera::Main(world);
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    // Without a camera or a manager the board lists stay empty, while the display part is still
    // filled.
    if (camera && manager) MeasureBoard(report, *manager, *camera);
    return report;
}

nlohmann::json BoardLayoutReport::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    // These references into out stay valid while more keys are added, because a default nlohmann
    // object is a std::map.
    nlohmann::json& displayJson = out["display"] = nlohmann::json::object();
    // Elements that share a name end up as one key holding the last rectangle.
    for (const auto& [name, rect] : display) displayJson[name] = RectJson(rect);
    nlohmann::json& traysJson = out["trays"] = nlohmann::json::array();
    for (const auto& line : trays) {
        nlohmann::json& lineJson = traysJson.emplace_back(nlohmann::json::array());
        for (const Rect& rect : line) lineJson.push_back(RectJson(rect));
    }
    nlohmann::json& beltsJson = out["belts"] = nlohmann::json::array();
    for (const auto& rect : belts) beltsJson.push_back(RectJson(rect));
    nlohmann::json& pressJson = out["pressAreas"] = nlohmann::json::array();
    for (const auto& rect : pressAreas) pressJson.push_back(RectJson(rect));
    nlohmann::json& cupsJson = out["cups"] = nlohmann::json::array();
    for (const auto& belt : cups) {
        nlohmann::json& beltJson = cupsJson.emplace_back(nlohmann::json::array());
        for (const Rect& rect : belt) beltJson.push_back(RectJson(rect));
    }
    return out;
}

// Flattens trays, belts, press areas and cups in that order. Missing rectangles are skipped, so an
// index here no longer tells which belt it came from, and the overlay's elements are not included.
std::vector<Rect> BoardLayoutReport::BoardRects() const {
    std::vector<Rect> rects;
    for (const auto& line : trays) rects.insert(rects.end(), line.begin(), line.end());
    for (const auto& rect : belts)
        if (rect) rects.push_back(*rect);
    for (const auto& rect : pressAreas)
        if (rect) rects.push_back(*rect);
    for (const auto& belt : cups) rects.insert(rects.end(), belt.begin(), belt.end());
    return rects;
}

} // namespace Sortwell
