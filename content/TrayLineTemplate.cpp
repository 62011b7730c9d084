/*
 * Assembles a tray line as a root with a rail below it and two parallel rows of empty markers. The
 * rail mesh is built once and shared by the lines, while the objects are created afresh on each
 * run of the template. Markers and rail both take their length from BoardGeometry, so they stay
 * matched when the spacing or the number of places changes.
 */
#include "content/TrayLineTemplate.h"

#include <memory>
#include <string>
#include <vector>

#include "content/BoardGeometry.h"
#include "content/MeshKit.h"
#include "content/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/World.h"
#include "game/board/TraysCtr.h"

namespace Sortwell {

namespace {

// The track the trays of a line slide along: a pale bed from under the front tray to past the
// last place, with a guide down each side.
Engine::MeshPtr RailMesh() {
    static const Engine::MeshPtr mesh = [] {
        constexpr float HalfWidth = 1.2f;
        constexpr float Front = -0.95f;
        // Place 0 lies at z = 0, so the bed reaches 0.95 beyond the middle of the first place and
        // of the last.
        const float back = BoardGeometry::TrayPlaceSpacing * float(BoardGeometry::TrayPlacesPerLine - 1) + 0.95f;
        std::vector<MeshKit::Piece> guides;
        for (float side : {-1.0f, 1.0f})
            guides.push_back({MeshKit::Block(MeshKit::RoundedRect({side * HalfWidth - 0.05f, Front}, {side * HalfWidth + 0.05f, back}, 0.03f, 1),
                                             -0.04f, 0.03f, 0.015f),
                              glm::mat4(1.0f)});
        // The bed is part 0 and the guides part 1, the order in which SetMaterials lists their
        // materials. The bed's top at -0.005 stays just under the line's zero height, while the
        // guides rise to 0.03.
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine(
            {{{MeshKit::Block(MeshKit::RoundedRect({-HalfWidth, Front}, {HalfWidth, back}, 0.08f, 2), -0.06f, -0.005f),
               glm::mat4(1.0f)}},
             guides}));
        m->name = "TrayLineRail";
        return Engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

} // namespace

Engine::Template TrayLineTemplate::Make() {
    return Engine::Template("TrayLine", [](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& root = world.CreateObject("TrayLine", parent);
        auto& line = root.AddComponent<TraysCtr>();
        Engine::GameObject& rail = world.CreateObject("Rail", &root);
        auto& railRenderer = rail.AddComponent<Engine::MeshRenderer>();
        railRenderer.mesh = RailMesh();
        railRenderer.SetMaterials({Palette::LineRail(), Palette::BeltRail()});
        Engine::GameObject& places = world.CreateObject("Places", &root);
        Engine::GameObject& traySlots = world.CreateObject("TraySlots", &root);
        // Place i and slot i share one position and one index in their lists, with the front at
        // index 0.
        for (int i = 0; i < BoardGeometry::TrayPlacesPerLine; ++i) {
            const glm::vec3 local{0.0f, 0.0f, BoardGeometry::TrayPlaceSpacing * float(i)};
            Engine::GameObject& place = world.CreateObject("Place" + std::to_string(i), &places);
            place.SetLocalPosition(local);
            line.positions.push_back(&place);
            Engine::GameObject& slot = world.CreateObject("TraySlot" + std::to_string(i), &traySlots);
            slot.SetLocalPosition(local);
            line.traySlots.push_back(&slot);
        }
        return root;
    });
}

} // namespace Sortwell
