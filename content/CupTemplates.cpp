#include "content/CupTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/BoardGeometry.h"
#include "content/ColourSymbol.h"
#include "content/MeshKit.h"
#include "content/Palette.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Cup.h"

namespace Sortwell {

namespace {

Engine::CupShape Shape() {
    Engine::CupShape shape;
    shape.bottomRadius = 0.16f;
    shape.topRadius = BoardGeometry::CupWidth * 0.5f - 0.015f;
    shape.height = BoardGeometry::CupHeight;
    shape.wallThickness = 0.025f;
    shape.rimWidth = 0.015f;
    shape.rimHeight = 0.04f;
    // A cup is some twenty to fifty pixels across: ten sides with smooth normals read as
    // round, and sixty of them on a big board stay cheap for a software rasteriser to draw.
    shape.segments = 10;
    return shape;
}

// Part 0, the white of the cup: the lip round its rim. Part 1, the colour: everything else,
// inside and out. The board is seen from above, so the colour must fill the inside as well;
// a white inside would leave nothing but a sliver of colour to tell the cups apart.
Engine::MeshPtr CupMesh() {
    static const Engine::MeshPtr mesh = [] {
        const Engine::CupShape shape = Shape();
        const float lipBottom = shape.height - shape.rimHeight;
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Split(
            MeshKit::WithoutUnderside(Engine::Mesh::Cup(shape)), [lipBottom](const glm::vec3& centre, const glm::vec3& facing) {
                const bool isInward = facing.x * centre.x + facing.z * centre.z < 0.0f;
                const bool isLip = centre.y >= lipBottom - 0.002f && !isInward;
                return !isLip;
            }));
        m->name = "Cup";
        return Engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

// A cup with a lid on: the slate body hides the colour from every side, and the pale lid with
// its knob says at a glance that something is under it.
Engine::MeshPtr CoverMesh() {
    static const Engine::MeshPtr mesh = [] {
        const Engine::CupShape shape = Shape();
        const float h = shape.height;
        const float rim = shape.topRadius + shape.rimWidth;
        // The body's ends are under the lid and on the board: only its side is ever seen.
        Engine::Mesh body = MeshKit::Keep(
            Engine::Mesh::TaperedCylinder(shape.bottomRadius + 0.005f, rim, h, shape.segments),
            [](const glm::vec3&, const glm::vec3& facing) { return std::abs(facing.y) < 0.9f * glm::length(facing); });
        const float rise = -body.boundsMin.y;
        auto m = std::make_shared<Engine::Mesh>(MeshKit::Combine({
            {{std::move(body), MeshKit::At({0.0f, rise, 0.0f})}},
            {{MeshKit::Block(MeshKit::Circle(rim + 0.02f, shape.segments), h, h + 0.05f, 0.015f), glm::mat4(1.0f)},
             {MeshKit::Block(MeshKit::Circle(0.07f, 6), h + 0.05f, h + 0.11f), glm::mat4(1.0f)}},
        }));
        m->name = "CupCover";
        return Engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

Engine::GameObject& BuildCup(Engine::World& world, Engine::GameObject* parent, const std::string& name,
                             const Engine::MaterialPtr& colorMaterial) {
    Engine::GameObject& root = world.CreateObject(name, parent);
    root.tag = "Cup";
    auto& cup = root.AddComponent<Cup>();
    auto& collider = root.AddComponent<Engine::BoxCollider>();
    collider.size = {BoardGeometry::CupWidth, BoardGeometry::CupHeight, BoardGeometry::CupWidth};
    collider.center = {0.0f, BoardGeometry::CupHeight * 0.5f, 0.0f};

    Engine::GameObject& cover = world.CreateObject("Cover", &root);
    auto& coverRenderer = cover.AddComponent<Engine::MeshRenderer>();
    coverRenderer.mesh = CoverMesh();
    coverRenderer.SetMaterials({Palette::Cover(), Palette::CoverLid()});
    cover.SetActive(false);

    Engine::GameObject& look = world.CreateObject("Look", &root);
    auto& lookRenderer = look.AddComponent<Engine::MeshRenderer>();
    lookRenderer.mesh = CupMesh();
    lookRenderer.SetMaterials({Palette::CupRim(), colorMaterial});

    cup.objectHide = &cover;
    cup.objectShow = &look;
    cup.cupRenderer = &lookRenderer;
    auto& symbol = root.AddComponent<ColourSymbol>();
    symbol.cup = &cup;
    symbol.markParent = &look;
    // Just over the rim, where the camera looks into the cup's white mouth.
    symbol.places = {{0.0f, BoardGeometry::CupHeight + 0.01f, 0.0f}};
    symbol.size = 0.28f;
    return root;
}

} // namespace

Engine::Template CupTemplates::ForColor(TypeColor color, Engine::MaterialPtr colorMaterial) {
    std::string name = "Cup_" + std::string(ToString(color));
    return Engine::Template(name, [name, colorMaterial = std::move(colorMaterial)](
                                      Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        return BuildCup(world, parent, name, colorMaterial);
    });
}

std::vector<Engine::Template> CupTemplates::All(const std::vector<Engine::MaterialPtr>& materials) {
    std::vector<Engine::Template> templates;
    for (int i = 0; i < ColorCount; ++i) {
        const auto color = static_cast<TypeColor>(i);
        const auto index = static_cast<size_t>(i);
        templates.push_back(ForColor(color, index < materials.size() ? materials[index] : Palette::ColorMaterial(color)));
    }
    return templates;
}

Engine::Template CupTemplates::Neutral() {
    return Engine::Template("Cup", [](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        return BuildCup(world, parent, "Cup", Palette::CupNeutral());
    });
}

} // namespace Sortwell
