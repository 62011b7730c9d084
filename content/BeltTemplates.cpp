#include "content/BeltTemplates.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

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

constexpr float Pitch = 0.6f;     // between cup places
constexpr float HalfWidth = 0.4f; // of the belt strip, either side of the places
constexpr float Inset = 0.1f;     // the cover keeps this far inside the footprint's outer edge

std::vector<glm::vec2> Straight(int count) {
    std::vector<glm::vec2> places;
    for (int i = 0; i < count; ++i) places.push_back({0.0f, Pitch * float(i)});
    return places;
}

BeltTemplates::Shape MakeStraight(std::string name, int count) {
    const float end = Pitch * float(count - 1) + HalfWidth;
    return {std::move(name),
            Straight(count),
            {{-HalfWidth, HalfWidth, -HalfWidth, end}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, end - Inset}}};
}

BeltTemplates::Shape MakeL() {
    // Five places up the left arm, then five to the right along the top.
    std::vector<glm::vec2> places = Straight(5);
    for (int k = 1; k <= 5; ++k) places.push_back({Pitch * float(k), Pitch * 4.0f});
    const float top = Pitch * 4.0f;
    const float right = Pitch * 5.0f + HalfWidth;
    return {"L",
            std::move(places),
            {{-HalfWidth, HalfWidth, -HalfWidth, top + HalfWidth}, {HalfWidth, right, top - HalfWidth, top + HalfWidth}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset},
             {HalfWidth - Inset, right - Inset, top - HalfWidth + Inset, top + HalfWidth - Inset}}};
}

BeltTemplates::Shape MakeU() {
    // Up the left arm, two across the top, and back down the right arm towards the camera.
    std::vector<glm::vec2> places = Straight(5);
    const float top = Pitch * 4.0f;
    const float rightX = Pitch * 3.0f;
    places.push_back({Pitch, top});
    places.push_back({Pitch * 2.0f, top});
    for (int k = 0; k < 5; ++k) places.push_back({rightX, top - Pitch * float(k)});
    return {"U",
            std::move(places),
            {{-HalfWidth, HalfWidth, -HalfWidth, top + HalfWidth},
             {HalfWidth, rightX - HalfWidth, top - HalfWidth, top + HalfWidth},
             {rightX - HalfWidth, rightX + HalfWidth, -HalfWidth, top + HalfWidth}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset},
             {HalfWidth - Inset, rightX - HalfWidth + Inset, top - HalfWidth + Inset, top + HalfWidth - Inset},
             {rightX - HalfWidth + Inset, rightX + HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset}}};
}

glm::vec3 CentreOf(const BeltTemplates::Strip& s, float y) { return {(s.minX + s.maxX) * 0.5f, y, (s.minZ + s.maxZ) * 0.5f}; }
glm::vec2 SizeOf(const BeltTemplates::Strip& s) { return {s.maxX - s.minX, s.maxZ - s.minZ}; }

// Belts are made again for every level; each mesh is built once and shared.
Engine::MeshPtr CachedBox(const glm::vec3& size, float radius, const std::string& name) {
    static std::map<std::tuple<std::string, float, float, float>, Engine::MeshPtr> cache;
    auto& entry = cache[{name, size.x, size.y, size.z}];
    if (!entry) {
        auto m = std::make_shared<Engine::Mesh>(radius > 0.0f ? Engine::Mesh::RoundedBox(size, radius, 2)
                                                              : Engine::Mesh::Box(size));
        m->name = name;
        entry = std::move(m);
    }
    return entry;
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
        object.SetLocalPosition(CentreOf(strip, BeltTemplates::SurfaceHeight - BeltTemplates::BodyDepth * 0.5f));
        auto& collider = object.AddComponent<Engine::BoxCollider>();
        collider.size = {size.x, BeltTemplates::BodyDepth, size.y};
        collider.isRaycastTarget = false;
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.mesh = CachedBox({size.x, BeltTemplates::BodyDepth, size.y}, 0.06f, "BeltStrip");
        renderer.SetMaterials({Palette::BeltBody()});
    }

    Engine::GameObject& cover = world.CreateObject("Cover", &root);
    auto& trigger = cover.AddComponent<CheckTrigger>();
    trigger.conveyorBelt = &belt;
    const float coverHeight = BeltTemplates::CoverTop - BeltTemplates::CoverBottom;
    for (const auto& strip : shape.cover) {
        auto& volume = cover.AddComponent<Engine::BoxCollider>();
        const glm::vec2 size = SizeOf(strip);
        volume.center = CentreOf(strip, BeltTemplates::CoverBottom + coverHeight * 0.5f);
        volume.size = {size.x, coverHeight, size.y};
        volume.isTrigger = true;
        volume.isRaycastTarget = false;
    }

    Engine::GameObject& direction = world.CreateObject("Direction", &root);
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
    arrowCollider.center = {0.0f, BeltTemplates::ArrowCentre.y - BeltTemplates::SurfaceHeight, 0.0f};
    arrowCollider.size = BeltTemplates::ArrowSize;
    Engine::GameObject& arrowLook = world.CreateObject("ArrowLook", &arrow);
    arrowLook.SetLocalPosition({0.0f, 0.15f, 0.0f});
    auto& arrowRenderer = arrowLook.AddComponent<Engine::MeshRenderer>();
    arrowRenderer.mesh = CachedBox({0.7f, 0.3f, 0.5f}, 0.1f, "BeltArrow");
    arrowRenderer.SetMaterials({Palette::BeltArrow()});
    arrow.AddComponent<ClickEffect>()._object = &arrowLook;
    return root;
}

} // namespace

const BeltTemplates::Shape& BeltTemplates::ShapeOf(TypeConveyorBelt type) {
    static const std::array<Shape, ConveyorBeltKindCount> shapes{MakeStraight("Straight", 8), MakeStraight("Long", 12),
                                                                 MakeL(), MakeU()};
    const auto index = static_cast<size_t>(type);
    return shapes[index < shapes.size() ? index : 0];
}

Engine::Template BeltTemplates::For(TypeConveyorBelt type) {
    return Engine::Template(std::string(ToString(type)), [type](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        return BuildBelt(world, parent, type);
    });
}

std::vector<Engine::Template> BeltTemplates::All() {
    std::vector<Engine::Template> templates;
    for (int i = 0; i < ConveyorBeltKindCount; ++i) templates.push_back(For(static_cast<TypeConveyorBelt>(i)));
    return templates;
}

} // namespace Sortwell
