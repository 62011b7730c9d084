/*
 * Builds the tray templates and the meshes they share. The grid of a tray kind gives both the slot
 * positions and the base size, and the shell, seats, cover and lids are all derived from those
 * two, so the parts keep fitting when a pitch or margin changes. Meshes are cached in function
 * statics and reused by later trays, while For's template creates new objects and hands the Tray
 * pointers to its looks, slots, lids and effect. A new tray shows its coloured look, with the
 * cover, lids and sparkle switched off.
 */
#include "content/TrayTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/ColourSymbol.h"
#include "content/MeshKit.h"
#include "content/Palette.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TweenAnimation.h"
#include "game/board/Tray.h"

namespace Sortwell {

namespace {

constexpr float SlotPitch = 0.6f;  // a cup is 0.46 wide
constexpr float RowPitch = 0.6f;
constexpr float Rim = 0.2f;        // base margin around the outer slots
// Height of the seat tops, and so also the height of the slot markers.
constexpr float FloorHeight = 0.2f;
constexpr float LidHeight = 0.78f; // just above a seated cup
constexpr float LidSeconds = 0.15f;

struct Grid {
    int columns;
    int rows;
};

Grid GridOf(TypeTray trayType) {
    switch (trayType) {
    case TypeTray::Slot3: return {3, 1};
    case TypeTray::Slot4: return {4, 1};
    case TypeTray::Slot6: return {3, 2};
    case TypeTray::Slot8: return {4, 2};
    }
    // Reached only by a value outside the four kinds, which is then treated as a row of three.
    return {3, 1};
}

// Trays are made again for every level; their few box sizes are built once and shared.
Engine::MeshPtr BoxMesh(const glm::vec3& size, const std::string& name) {
    // The name is part of the key because the mesh carries it: two boxes of equal size but
    // different names get a mesh each.
    static std::map<std::tuple<std::string, float, float, float>, Engine::MeshPtr> cache;
    auto& entry = cache[{name, size.x, size.y, size.z}];
    if (!entry) {
        const glm::vec2 half(size.x * 0.5f, size.z * 0.5f);
        // Keeps the corner radius below half the shorter side, so the corners can't meet. A box
        // 0.06 wide has a half of 0.03 and gets 0.025 instead of 0.05.
        const float radius = std::min(0.05f, std::min(half.x, half.y) - 0.005f);
        auto m = std::make_shared<Engine::Mesh>(
            MeshKit::Block(MeshKit::RoundedRect(-half, half, radius, 2), -size.y * 0.5f, size.y * 0.5f, 0.02f));
        m->name = name;
        entry = std::move(m);
    }
    return entry;
}

// The mesh is centred on its own origin, so centre is the middle of the box in the parent's space.
// The renderer is returned so that a caller can reach the new object and add to it.
Engine::MeshRenderer& AddBox(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                             const glm::vec3& size, const glm::vec3& centre, const Engine::MaterialPtr& material) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.SetLocalPosition(centre);
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = BoxMesh(size, name);
    renderer.SetMaterials({material});
    return renderer;
}

// The tray's shell: a floor with a low wall round it. Cups stand on their seats at FloorHeight.
constexpr float ShellFloor = 0.16f;
// The wall stands 0.07 above the seat tops at FloorHeight.
constexpr float WallTop = 0.27f;
constexpr float WallThickness = 0.07f;

constexpr float ShellRadius = 0.1f;
constexpr float Bevel = 0.025f;

// The outline of the base, drawn in by inset on each side. The corner radius shrinks by the same
// amount, which keeps the corner centres in place and the wall equally thick round the bends.
MeshKit::Outline ShellOutline(const glm::vec3& base, float inset) {
    const glm::vec2 half(base.x * 0.5f - inset, base.z * 0.5f - inset);
    return MeshKit::RoundedRect(-half, half, ShellRadius - inset, 2);
}

// Part 0 the coloured shell, part 1 one pale round seat per slot.
Engine::MeshPtr TrayMesh(TypeTray trayType) {
    static std::map<TypeTray, Engine::MeshPtr> cache;
    Engine::MeshPtr& entry = cache[trayType];
    if (!entry) {
        std::vector<MeshKit::Piece> seats;
        // Seats start 0.005 inside the shell's floor, so no gap shows beneath them. Only x and z
        // of the slot are used, since the block's heights are already measured from the tray's
        // origin.
        for (const glm::vec3& slot : TrayTemplates::SlotLayout(trayType))
            seats.push_back({MeshKit::Block(MeshKit::Circle(0.22f, 10), ShellFloor - 0.005f, FloorHeight),
                             MeshKit::At({slot.x, 0.0f, slot.z})});
        const glm::vec3 base = TrayTemplates::BaseSize(trayType);
        std::vector<MeshKit::Piece> shell{
            {MeshKit::Basin(ShellOutline(base, 0.0f), ShellOutline(base, WallThickness), 0.0f, ShellFloor, WallTop, Bevel),
             glm::mat4(1.0f)}};
        // The order of the groups fixes the part numbers, and the materials set in For follow it.
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine({shell, seats}));
        m->name = "Tray";
        entry = std::move(m);
    }
    return entry;
}

// A hidden tray is boxed up: a slate shell under a pale lid, strapped across twice.
Engine::MeshPtr CoveredTrayMesh(TypeTray trayType) {
    static std::map<TypeTray, Engine::MeshPtr> cache;
    Engine::MeshPtr& entry = cache[trayType];
    if (!entry) {
        const glm::vec3 base = TrayTemplates::BaseSize(trayType);
        const float hx = base.x * 0.5f;
        const float hz = base.z * 0.5f;
        std::vector<MeshKit::Piece> shell{{MeshKit::Block(ShellOutline(base, 0.0f), 0.0f, WallTop, Bevel), glm::mat4(1.0f)}};
        // For a tray 2.06 wide the straps sit at about -0.46 and 0.46. They reach 0.01 past the
        // front and back edges and 0.03 above the lid's top, which keeps their faces clear of the
        // lid's. Being in the shell group, they share its material.
        for (float x : {-hx * 0.45f, hx * 0.45f})
            shell.push_back({MeshKit::Block(MeshKit::Polygon({{x - 0.07f, -hz - 0.01f}, {x + 0.07f, -hz - 0.01f},
                                                              {x + 0.07f, hz + 0.01f}, {x - 0.07f, hz + 0.01f}}),
                                            WallTop + 0.04f, WallTop + 0.09f),
                             glm::mat4(1.0f)});
        // The lid begins 0.02 below the wall top, sinking into the shell so that no seam opens
        // between them.
        std::vector<MeshKit::Piece> lid{
            {MeshKit::Block(ShellOutline(base, 0.02f), WallTop - 0.02f, WallTop + 0.06f, 0.02f), glm::mat4(1.0f)}};
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine({shell, lid}));
        m->name = "TrayCover";
        entry = std::move(m);
    }
    return entry;
}

// A lid that slides in from its side of the tray and shuts over its half.
Engine::TweenAnimation& AddLid(Engine::World& world, Engine::GameObject& lids, const std::string& name,
                               const glm::vec3& base, float side) {
    // Side is -1 for the left lid and 1 for the right. With a base 2.06 wide each lid is 1.03
    // wide; shut, its middle is at 0.515, so the two meet at x = 0.
    const glm::vec3 size{base.x * 0.5f, 0.08f, base.z};
    const float shutX = side * base.x * 0.25f;
    // The lid starts half a base width further out than its shut place: at 1.545 for a base of
    // 2.06, which puts its inner edge exactly on the tray's outer edge.
    Engine::MeshRenderer& renderer =
        AddBox(world, lids, name, size, {shutX + side * base.x * 0.5f, LidHeight, 0.0f}, Palette::TrayLid());
    auto& animation = renderer.GetGameObject().AddComponent<Engine::TweenAnimation>();
    animation.kind = Engine::TweenAnimationKind::LocalMove;
    animation.endValue = {shutX, LidHeight, 0.0f};
    animation.duration = LidSeconds;
    animation.ease = Engine::Ease::OutQuad;
    return animation;
}

} // namespace

// Centres the grid on the tray's origin. Slot6 has x at -0.6, 0 and 0.6 and z at -0.3 and 0.3, so
// slot 0 is at (-0.6, 0.2, -0.3) and slot 3 lies right behind it.
std::vector<glm::vec3> TrayTemplates::SlotLayout(TypeTray trayType) {
    const Grid grid = GridOf(trayType);
    std::vector<glm::vec3> slots;
    // Row 0 is the near row (towards the belts); slots fill left to right, near row first.
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            slots.push_back({(float(c) - float(grid.columns - 1) * 0.5f) * SlotPitch, FloorHeight,
                             (float(r) - float(grid.rows - 1) * 0.5f) * RowPitch});
    return slots;
}

// From the first to the last slot middle, plus one cup width and a rim on both sides: Slot3 gives
// 2 * 0.6 + 0.46 + 0.4 = 2.06 by 0.86. The height is that of the seats, not of the taller wall.
glm::vec3 TrayTemplates::BaseSize(TypeTray trayType) {
    const Grid grid = GridOf(trayType);
    return {float(grid.columns - 1) * SlotPitch + 0.46f + 2.0f * Rim, FloorHeight,
            float(grid.rows - 1) * RowPitch + 0.46f + 2.0f * Rim};
}

Engine::Template TrayTemplates::For(TypeTray trayType) {
    std::string name = "Tray_" + std::string(ToString(trayType));
    // The lambda captures the name and kind by value because the template runs it after For has
    // returned.
    return Engine::Template(name, [name, trayType](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& root = world.CreateObject(name, parent);
        auto& tray = root.AddComponent<Tray>();
        tray.trayType = trayType;
        // The places of a line stay where the template put them: trays slide into fixed places.
        tray.width = 0.0f;

        const glm::vec3 base = BaseSize(trayType);
        Engine::GameObject& show = world.CreateObject("Show", &root);
        Engine::GameObject& showBaseObject = world.CreateObject("Base", &show);
        auto& showBase = showBaseObject.AddComponent<Engine::MeshRenderer>();
        showBase.mesh = TrayMesh(trayType);
        // Slot 0 takes the tray's colour; slot 1 keeps the seats pale.
        showBase.SetMaterials({Palette::ColorMaterial(TypeColor::none), Palette::TraySocket()});
        tray.objectShow = &show;
        // Only the shown shell is listed here, so the cover's renderer stays out of the tray's
        // list.
        tray.trayRenderers.push_back(&showBase);

        Engine::GameObject& hide = world.CreateObject("Hide", &root);
        Engine::GameObject& hideBaseObject = world.CreateObject("Base", &hide);
        auto& hideBase = hideBaseObject.AddComponent<Engine::MeshRenderer>();
        hideBase.mesh = CoveredTrayMesh(trayType);
        hideBase.SetMaterials({Palette::Cover(), Palette::CoverLid()});
        hide.SetActive(false);
        tray.objectHide = &hide;

        Engine::GameObject& slots = world.CreateObject("Slots", &root);
        const std::vector<glm::vec3> layout = SlotLayout(trayType);
        // Index k means the same seat in the layout, the marker names, slotPositions and the
        // symbol's places, so the order must not change in one of them alone.
        for (size_t k = 0; k < layout.size(); ++k) {
            Engine::GameObject& slot = world.CreateObject("Slot" + std::to_string(k), &slots);
            slot.SetLocalPosition(layout[k]);
            tray.slotPositions.push_back(&slot);
        }
        // A mark on every seat, under the shown look: a landing cup covers its seat's mark.
        auto& symbol = root.AddComponent<ColourSymbol>();
        symbol.tray = &tray;
        symbol.markParent = &show;
        // Raised 0.004 above the seat top, to 0.204, so mark and seat don't share a plane and
        // flicker.
        for (const glm::vec3& seat : layout) symbol.places.push_back(seat + glm::vec3(0.0f, 0.004f, 0.0f));
        symbol.size = 0.3f;

        Engine::GameObject& lids = world.CreateObject("Lids", &root);
        tray.lidLeft = &AddLid(world, lids, "LidLeft", base, -1.0f);
        tray.lidRight = &AddLid(world, lids, "LidRight", base, 1.0f);
        lids.SetActive(false);

        Engine::GameObject& effect = world.CreateObject("CloseEffect", &root);
        effect.SetLocalPosition({0.0f, LidHeight, 0.0f});
        auto& particles = effect.AddComponent<Engine::ParticleEffect>();
        particles.IsPlayingOnEnable = true;
        // Big enough to read as sparkles over a closing tray, some forty pixels on a phone.
        particles.burstCount = 36;
        particles.lifetime = 0.8f;
        particles.startSpeed = 4.5f;
        particles.speedVariation = 0.35f;
        particles.spread = 75.0f;
        particles.startSize = 0.45f;
        particles.endSizeScale = 0.5f;
        particles.colors = {glm::vec4(1.0f, 0.95f, 0.6f, 1.0f), glm::vec4(1.0f), glm::vec4(1.0f, 0.82f, 0.3f, 1.0f)};
        // Switched off after it has been set up to play on enabling, so that turning the object on
        // starts the burst.
        effect.SetActive(false);
        tray.effectClose = &effect;
        return root;
    });
}

std::vector<Engine::Template> TrayTemplates::All() {
    std::vector<Engine::Template> templates;
    // Relies on the TypeTray values running from 0 to TrayKindCount - 1 without gaps; the position
    // in the vector is then the value itself.
    for (int i = 0; i < TrayKindCount; ++i) templates.push_back(For(static_cast<TypeTray>(i)));
    return templates;
}

} // namespace Sortwell
