#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Sortwell {

// Where the running game scene puts things on screen: the heads-up display's elements and the
// board's trays, belts, press areas and cups, each as a pixel rectangle (origin bottom-left),
// so a designer or a test can check the fit of a level at any screen shape.
//
// Board pieces are measured from what is drawn (their meshes' boxes through the main camera);
// a press area is the arrow collider a tap ray looks for. Trays follow the level's tray lines,
// belts, press areas and cups the level's belts; a belt that has emptied and gone reads as
// none. Display elements are the direct children of the in-game overlay, by object name.
class BoardLayoutReport {
public:
    using Rect = Engine::UiRect;

    std::vector<std::pair<std::string, Rect>> display;
    std::vector<std::vector<Rect>> trays;
    std::vector<std::optional<Rect>> belts;
    std::vector<std::optional<Rect>> pressAreas;
    // Per belt: its press area gives way to the arrow of a belt under it, so it may be smaller
    // than a fingertip.
    std::vector<bool> pressAreasGiveWay;
    std::vector<std::vector<Rect>> cups;

    // Measures the world as it stands this frame. Without a main camera, a game manager or a UI
    // manager the matching parts are left empty.
    static BoardLayoutReport Measure(Engine::World& world);

    // {"display": {NAME: [x0, y0, x1, y1], ...}, "trays": [[rect, ...] per line],
    //  "belts": [rect per belt], "pressAreas": [rect per belt], "cups": [[rect, ...] per belt]},
    // a gone belt's rectangles as null.
    nlohmann::json ToJson() const;

    // Every rectangle of the board itself (trays, belts, press areas, cups), for overlap checks.
    std::vector<Rect> BoardRects() const;

    // The screen box of everything drawn under `object` (itself included), leaving out the cups
    // it carries; empty when nothing is drawn or it lies behind the camera.
    static std::optional<Rect> DrawnBounds(const Engine::GameObject& object, const Engine::Camera& camera);
    // The screen box of a belt's press area: its arrow collider, or none when it has none.
    static std::optional<Rect> PressArea(const Engine::GameObject& belt, const Engine::Camera& camera);
};

} // namespace Sortwell
