/*
 * Builds the object tree of a belt from the shape of its kind, wrapped in templates that run the
 * builder whenever a belt is made. The shape's places become track places and cup slots, its body
 * strips become drawn boxes with colliders, and its cover strips become trigger volumes. Meshes
 * come from static caches that live as long as the program and are shared between belts, so
 * changing one in place would change it for each belt that uses it. The builder also wires the
 * parts together, so a component has to exist before another is pointed at it.
 */
#include "content/BeltTemplates.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/BeltCoverLook.h"
#include "content/MeshKit.h"
#include "content/Palette.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/CheckTrigger.h"
#include "game/board/ConveyorBelt.h"
#include "game/ui/ClickEffect.h"

namespace Sortwell {

namespace {

glm::vec3 CentreOf(const BeltTemplates::Strip& s, float y) { return {(s.minX + s.maxX) * 0.5f, y, (s.minZ + s.maxZ) * 0.5f}; }
// The second component is the extent along z, so callers read size.y as a depth and not as a
// height.
glm::vec2 SizeOf(const BeltTemplates::Strip& s) { return {s.maxX - s.minX, s.maxZ - s.minZ}; }

// Belts are made again for every level; each mesh is built once and shared.
Engine::MeshPtr CachedBox(const glm::vec3& size, float radius, const std::string& name) {
    static std::map<std::tuple<std::string, float, float, float>, Engine::MeshPtr> cache;
    // The first request for a name and size inserts an empty pointer, which the block below fills
    // through this reference.
    auto& entry = cache[{name, size.x, size.y, size.z}];
    if (!entry) {
        const glm::vec2 half(size.x * 0.5f, size.z * 0.5f);
        auto m = std::make_shared<Engine::Mesh>(
            MeshKit::Block(MeshKit::RoundedRect(-half, half, radius, 2), -size.y * 0.5f, size.y * 0.5f));
        m->name = name;
        entry = std::move(m);
    }
    return entry;
}

// One strip of a belt's track: the dark bed (part 0), and on it (part 1) a rail along each long
// edge and slats across, so the strip reads as a conveyor from any angle.
Engine::MeshPtr StripMesh(const glm::vec3& size) {
    static std::map<std::tuple<float, float, float>, Engine::MeshPtr> cache;
    // The key holds exact floats, so two strips share a mesh only when their sizes compare equal.
    Engine::MeshPtr& entry = cache[{size.x, size.y, size.z}];
    if (!entry) {
        const glm::vec3 half = size * 0.5f;
        // A square strip counts as running along z and needs no turn.
        const bool isAlongZ = size.z >= size.x;
        const float length = isAlongZ ? size.z : size.x;
        const float across = isAlongZ ? size.x : size.z;
        // Built along z, turned a quarter round for a strip that runs along x.
        const glm::mat4 turn = isAlongZ ? glm::mat4(1.0f) : MeshKit::At(glm::vec3(0.0f), 90.0f);
        std::vector<MeshKit::Piece> trim;
        const float railWidth = 0.07f;
        for (float side : {-1.0f, 1.0f}) {
            // The rail's outer edge ends 0.01 inside the bed. For a strip 1.0 across, the rail is
            // centred at 0.455 and covers 0.42 to 0.49.
            const float x = side * (across * 0.5f - railWidth * 0.5f - 0.01f);
            const float l = length * 0.5f - 0.02f;
            // The rail starts 0.03 below the bed's top, so no gap can show between the two, and
            // rises 0.05 above it.
            trim.push_back({MeshKit::Block(MeshKit::RoundedRect({x - railWidth * 0.5f, -l}, {x + railWidth * 0.5f, l}, 0.0f, 1),
                                           half.y - 0.03f, half.y + 0.05f, 0.015f),
                            turn});
        }
        // The slats stand less than a pixel proud of the bed: their tops are all that shows.
        const float slatPitch = 0.3f;
        // The loop includes both ends, so there is one slat more than this number. A length of 2.1
        // gives floor(1.9 / 0.3) = 6 and so seven slats, from z = -0.9 to 0.9. A strip shorter
        // than 0.2 gives a negative number and gets none.
        const int slats = static_cast<int>(std::floor((length - 0.2f) / slatPitch));
        for (int k = 0; k <= slats; ++k) {
            const float z = -float(slats) * slatPitch * 0.5f + float(k) * slatPitch;
            // Slats end 0.09 from the strip's edge, 0.01 short of the rail's inner side.
            trim.push_back({MeshKit::Plate({-across * 0.5f + 0.09f, z - 0.025f}, {across * 0.5f - 0.09f, z + 0.025f}, half.y + 0.006f),
                            turn});
        }
        const glm::vec2 bed(half.x, half.z);
        // The bed is built from the real x and z sizes, so it takes the identity matrix while the
        // trim carries the turn. The order of the two groups sets the part numbers and must match
        // the materials given in BuildBelt.
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine(
            {{{MeshKit::Block(MeshKit::RoundedRect(-bed, bed, 0.06f, 2), -half.y, half.y, 0.02f), glm::mat4(1.0f)}}, trim}));
        m->name = "BeltStrip";
        entry = std::move(m);
    }
    return entry;
}

// The press control in front of the belt: a white pad (part 0) with a bold arrow on it (part 1)
// pointing along the belt, the way the press pushes the row.
Engine::MeshPtr ArrowMesh() {
    static const Engine::MeshPtr mesh = [] {
        const float top = 0.07f;
        // The shaft runs 0.01 past the base of the triangle, so the two pieces overlap and leave
        // no seam. Both start 0.01 below the pad's top for the same reason.
        std::vector<MeshKit::Piece> glyph{
            {MeshKit::Block(MeshKit::Polygon({{-0.23f, 0.0f}, {0.23f, 0.0f}, {0.0f, 0.23f}}), top - 0.01f, top + 0.05f),
             glm::mat4(1.0f)},
            {MeshKit::Block(MeshKit::Polygon({{-0.085f, -0.2f}, {0.085f, -0.2f}, {0.085f, 0.01f}, {-0.085f, 0.01f}}),
                            top - 0.01f, top + 0.05f),
             glm::mat4(1.0f)}};
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine(
            {{{MeshKit::Block(MeshKit::RoundedRect({-0.38f, -0.28f}, {0.38f, 0.28f}, 0.09f, 3), -0.15f, top, 0.03f),
               glm::mat4(1.0f)}},
             glyph}));
        m->name = "BeltArrow";
        return Engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

Engine::GameObject& BuildBelt(Engine::World& world, Engine::GameObject* parent, TypeConveyorBelt type) {
    const BeltTemplates::Shape& shape = BeltTemplates::ShapeOf(type);
    Engine::GameObject& root = world.CreateObject(std::string(ToString(type)), parent);
    auto& belt = root.AddComponent<ConveyorBelt>();
    belt.type = type;
    // The belt's own colliders and the cups it carries never count against its cover.
    root.AddComponent<Engine::PhysicsBody>();

    Engine::GameObject& track = world.CreateObject("Track", &root);
    Engine::GameObject& cupSlots = world.CreateObject("CupSlots", &root);
    // Place i and slot i stand at the same spot, and the order of shape.places becomes the order
    // of positions and cupSlots. The y of a shape place is a z coordinate here.
    for (size_t i = 0; i < shape.places.size(); ++i) {
        const glm::vec3 local{shape.places[i].x, BeltTemplates::SurfaceHeight, shape.places[i].y};
        Engine::GameObject& place = world.CreateObject("Place" + std::to_string(i), &track);
        place.SetLocalPosition(local);
        belt.positions.push_back(&place);
        Engine::GameObject& slot = world.CreateObject("CupSlot" + std::to_string(i), &cupSlots);
        slot.SetLocalPosition(local);
        belt.cupSlots.push_back(&slot);
    }

    Engine::GameObject& body = world.CreateObject("Body", &root);
    for (size_t k = 0; k < shape.body.size(); ++k) {
        const auto& strip = shape.body[k];
        const glm::vec2 size = SizeOf(strip);
        Engine::GameObject& object = world.CreateObject("Strip" + std::to_string(k), &body);
        object.tag = "ConveyorBelt";
        // Sinking the centre by half the depth puts the strip's top exactly at SurfaceHeight.
        object.SetLocalPosition(CentreOf(strip, BeltTemplates::SurfaceHeight - BeltTemplates::BodyDepth * 0.5f));
        auto& collider = object.AddComponent<Engine::BoxCollider>();
        collider.size = {size.x, BeltTemplates::BodyDepth, size.y};
        collider.IsRaycastTarget = false;
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.mesh = StripMesh({size.x, BeltTemplates::BodyDepth, size.y});
        renderer.SetMaterials({Palette::BeltBody(), Palette::BeltRail()});
    }

    // The cover object stays at the root's origin, so the strips' coordinates can be used directly
    // as the centres of its volumes. All volumes sit on one object beside the single CheckTrigger.
    Engine::GameObject& cover = world.CreateObject("Cover", &root);
    auto& trigger = cover.AddComponent<CheckTrigger>();
    trigger.conveyorBelt = &belt;
    const float coverHeight = BeltTemplates::CoverTop - BeltTemplates::CoverBottom;
    for (const auto& strip : shape.cover) {
        auto& volume = cover.AddComponent<Engine::BoxCollider>();
        const glm::vec2 size = SizeOf(strip);
        volume.center = CentreOf(strip, BeltTemplates::CoverBottom + coverHeight * 0.5f);
        volume.size = {size.x, coverHeight, size.y};
        volume.IsTrigger = true;
        volume.IsRaycastTarget = false;
    }

    Engine::GameObject& direction = world.CreateObject("Direction", &root);
    // The marker is 0.02 thick and centred 0.01 above the surface, so its underside lies on the
    // surface.
    direction.SetLocalPosition({0.0f, BeltTemplates::SurfaceHeight + 0.01f, -0.42f});
    auto& directionLook = direction.AddComponent<Engine::MeshRenderer>();
    directionLook.mesh = CachedBox({0.5f, 0.02f, 0.1f}, 0.0f, "BeltDirection");
    directionLook.SetMaterials({Palette::BeltDirection()});
    belt._directionObj = &direction;

    // The press code finds the belt three levels above the arrow's collider.
    Engine::GameObject& mount = world.CreateObject("ArrowMount", &root);
    mount.SetLocalPosition({BeltTemplates::ArrowCentre.x, BeltTemplates::SurfaceHeight, BeltTemplates::ArrowCentre.z});
    Engine::GameObject& pivot = world.CreateObject("ArrowPivot", &mount);
    Engine::GameObject& arrow = world.CreateObject("Arrow", &pivot);
    arrow.tag = "Arrow";
    auto& arrowCollider = arrow.AddComponent<Engine::BoxCollider>();
    // The mount stands at SurfaceHeight, and this offset adds the rest, so the collider's centre
    // ends up at ArrowCentre in the belt's coordinates.
    arrowCollider.center = {0.0f, BeltTemplates::ArrowCentre.y - BeltTemplates::SurfaceHeight, 0.0f};
    arrowCollider.size = BeltTemplates::ArrowSize;
    Engine::GameObject& arrowLook = world.CreateObject("ArrowLook", &arrow);
    // ArrowMesh reaches 0.15 below its origin, so this lift rests the pad on the surface height.
    arrowLook.SetLocalPosition({0.0f, 0.15f, 0.0f});
    auto& arrowRenderer = arrowLook.AddComponent<Engine::MeshRenderer>();
    arrowRenderer.mesh = ArrowMesh();
    arrowRenderer.SetMaterials({Palette::BeltArrow(), Palette::BeltDirection()});
    // The effect is handed the child that carries the mesh and not the arrow, whose collider
    // therefore does not follow the child's movement.
    arrow.AddComponent<ClickEffect>()._object = &arrowLook;
    auto& coverLook = root.AddComponent<BeltCoverLook>();
    coverLook.belt = &belt;
    coverLook.arrow = &arrowRenderer;
    return root;
}

} // namespace

Engine::Template BeltTemplates::For(TypeConveyorBelt type) {
    // The kind is captured by value because the builder runs later, after this call has returned.
    return Engine::Template(std::string(ToString(type)), [type](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        return BuildBelt(world, parent, type);
    });
}

std::vector<Engine::Template> BeltTemplates::All() {
    std::vector<Engine::Template> templates;
    // The cast needs the kinds to be numbered from 0 without gaps up to ConveyorBeltKindCount.
    for (int i = 0; i < ConveyorBeltKindCount; ++i) templates.push_back(For(static_cast<TypeConveyorBelt>(i)));
    return templates;
}

} // namespace Sortwell
