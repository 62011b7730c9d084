#include "content/ColourSymbol.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/MeshKit.h"
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include "content/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Cup.h"
#include "game/board/Tray.h"
#include "game/ui/UISetting.h"

namespace Sortwell {

namespace {

constexpr float Thickness = 0.012f;
constexpr float EdgeGrowth = 1.3f; // the dark edge round a mark, as a share of the mark

MeshKit::Piece Flat(const MeshKit::Outline& outline) { return {MeshKit::Block(outline, 0.0f, Thickness), glm::mat4(1.0f)}; }

// Corners of a regular polygon of `count` sides, one corner pointing up the screen (+z).
std::vector<glm::vec2> Regular(int count, float radius, float turn = 0.0f) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < count; ++i) {
        const float angle = turn + glm::radians(90.0f) - float(i) * glm::two_pi<float>() / float(count);
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    // Counter-clockwise seen from above, as the outline builder wants.
    return {corners.rbegin(), corners.rend()};
}

std::vector<MeshKit::Piece> PiecesOf(TypeColor color) {
    switch (color) {
    case TypeColor::Red: return {Flat(MeshKit::Circle(0.5f, 20))};
    case TypeColor::Green: return {Flat(MeshKit::Polygon(Regular(3, 0.56f)))};
    case TypeColor::Blue: return {Flat(MeshKit::RoundedRect({-0.42f, -0.42f}, {0.42f, 0.42f}, 0.0f, 1))};
    case TypeColor::Pink: // a heart: two round lobes over a point
        return {Flat(MeshKit::Polygon({{-0.49f, 0.08f}, {0.0f, -0.5f}, {0.49f, 0.08f}})),
                {MeshKit::Block(MeshKit::Circle(0.26f, 14), 0.0f, Thickness), MeshKit::At({-0.23f, 0.0f, 0.17f})},
                {MeshKit::Block(MeshKit::Circle(0.26f, 14), 0.0f, Thickness), MeshKit::At({0.23f, 0.0f, 0.17f})}};
    case TypeColor::Purple:
        return {Flat(MeshKit::RoundedRect({-0.5f, -0.17f}, {0.5f, 0.17f}, 0.0f, 1)),
                Flat(MeshKit::RoundedRect({-0.17f, -0.5f}, {0.17f, 0.5f}, 0.0f, 1))};
    case TypeColor::Orange: // two bars
        return {Flat(MeshKit::RoundedRect({-0.5f, 0.1f}, {0.5f, 0.4f}, 0.0f, 1)),
                Flat(MeshKit::RoundedRect({-0.5f, -0.4f}, {0.5f, -0.1f}, 0.0f, 1))};
    case TypeColor::Yellow:
        return {Flat(MeshKit::Polygon(Regular(3, 0.56f))), Flat(MeshKit::Polygon(Regular(3, 0.56f, glm::radians(180.0f))))};
    default: return {};
    }
}

} // namespace

Engine::MeshPtr ColourSymbol::ShapeOf(TypeColor color) {
    static std::array<Engine::MeshPtr, ColorCount> shapes;
    const auto index = static_cast<size_t>(color);
    if (index >= shapes.size()) return nullptr;
    Engine::MeshPtr& shape = shapes[index];
    if (!shape) {
        std::vector<MeshKit::Piece> pieces = PiecesOf(color);
        if (pieces.empty()) return nullptr;
        auto mesh = std::make_shared<Engine::Mesh>(MeshKit::Combine({pieces}));
        mesh->name = "Symbol" + std::string(ToString(color));
        shape = std::move(mesh);
    }
    return shape;
}

void ColourSymbol::Start() {
    const Cup* ownCup = cup.Get();
    const Tray* ownTray = tray.Get();
    Engine::GameObject* parent = markParent.Get();
    if ((!ownCup && !ownTray) || !parent) return;
    // The colour is the one the board gave the piece when it was built, just before this.
    const Engine::MeshPtr shape = ShapeOf(ownCup ? ownCup->cupColor : ownTray->trayColor);
    if (!shape) return;
    for (size_t k = 0; k < places.size(); ++k) {
        Engine::GameObject& mark = GetWorld().CreateObject("Symbol" + std::to_string(k), parent);
        mark.SetLocalPosition(places[k]);
        mark.SetLocalScale({size, 1.0f, size});
        auto& renderer = mark.AddComponent<Engine::MeshRenderer>();
        renderer.mesh = shape;
        renderer.SetMaterials({Palette::SymbolMark()});
        // A light shape reads on the dark cups, its dark edge on the light ones and the white seats.
        Engine::GameObject& edge = GetWorld().CreateObject("Edge", &mark);
        edge.SetLocalPosition({0.0f, -0.5f * Thickness, 0.0f});
        edge.SetLocalScale({EdgeGrowth, 1.0f, EdgeGrowth});
        auto& edgeRenderer = edge.AddComponent<Engine::MeshRenderer>();
        edgeRenderer.mesh = shape;
        edgeRenderer.SetMaterials({Palette::SymbolEdge()});
        mark.SetActive(false);
        marks.emplace_back(&mark);
    }
    Show(UISystems::UISetting::IsSymbolsShown);
}

void ColourSymbol::Update() {
    if (UISystems::UISetting::IsSymbolsShown != _isShown) Show(!_isShown);
    if (_isShown) KeepUpright();
}

// A cup turns with its belt and a tray with its line, but a mark must read the same way up
// wherever it stands, or a triangle reads as its opposite and a heart as a spade: the marks
// take back their holder's turn about the vertical.
void ColourSymbol::KeepUpright() {
    const Engine::GameObject* parent = markParent.Get();
    if (!parent) return;
    const glm::vec3 forward = parent->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(forward.x) + std::abs(forward.z) < 1e-4f) return;
    const float turn = std::atan2(forward.x, forward.z);
    const glm::quat back = glm::angleAxis(-turn, glm::vec3(0.0f, 1.0f, 0.0f));
    for (const Engine::Ref<Engine::GameObject>& mark : marks)
        if (Engine::GameObject* object = mark.Get()) object->SetLocalRotation(back);
}

void ColourSymbol::Show(bool shown) {
    _isShown = shown;
    for (const Engine::Ref<Engine::GameObject>& mark : marks)
        if (Engine::GameObject* object = mark.Get()) object->SetActive(shown);
    if (shown) KeepUpright();
}

} // namespace Sortwell
