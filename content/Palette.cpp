#include "content/Palette.h"

#include <memory>
#include <string>

namespace Sortwell {

namespace {

Engine::MaterialPtr Make(std::string name, glm::vec4 color, float shininess = 24.0f) {
    auto material = std::make_shared<Engine::Material>();
    material->name = std::move(name);
    material->color = color;
    material->shininess = shininess;
    return material;
}

} // namespace

const std::vector<Engine::MaterialPtr>& Palette::CupMaterials() {
    // Hues spread round the wheel, with pink and purple kept apart by lightness, so the seven
    // colours read apart at a glance on a small screen.
    static const std::vector<Engine::MaterialPtr> materials{
        Make("Red", {0.89f, 0.13f, 0.14f, 1.0f}),    Make("Green", {0.18f, 0.74f, 0.24f, 1.0f}),
        Make("Blue", {0.13f, 0.38f, 0.93f, 1.0f}),   Make("Pink", {1.0f, 0.52f, 0.80f, 1.0f}),
        Make("Purple", {0.50f, 0.20f, 0.74f, 1.0f}), Make("Orange", {1.0f, 0.55f, 0.04f, 1.0f}),
        Make("Yellow", {1.0f, 0.90f, 0.12f, 1.0f}),  Make("None", {0.62f, 0.62f, 0.62f, 1.0f}),
    };
    return materials;
}

Engine::MaterialPtr Palette::ColorMaterial(TypeColor color) {
    const auto& materials = CupMaterials();
    const auto index = static_cast<size_t>(color);
    return index < materials.size() ? materials[index] : materials.back();
}

Engine::MaterialPtr Palette::CupRim() {
    static const auto m = Make("CupRim", {0.96f, 0.96f, 0.94f, 1.0f});
    return m;
}
Engine::MaterialPtr Palette::CupNeutral() {
    static const auto m = Make("CupNeutral", {0.85f, 0.85f, 0.85f, 1.0f});
    return m;
}
Engine::MaterialPtr Palette::Cover() {
    // A slate no cup colour comes near, darker than the lid, so hidden things read as boxed up.
    static const auto m = Make("Cover", {0.36f, 0.39f, 0.47f, 1.0f}, 8.0f);
    return m;
}
Engine::MaterialPtr Palette::CoverLid() {
    static const auto m = Make("CoverLid", {0.72f, 0.75f, 0.82f, 1.0f}, 16.0f);
    return m;
}
Engine::MaterialPtr Palette::TraySocket() {
    static const auto m = Make("TraySocket", {0.97f, 0.95f, 0.90f, 1.0f}, 8.0f);
    return m;
}
Engine::MaterialPtr Palette::BeltRail() {
    static const auto m = Make("BeltRail", {0.58f, 0.62f, 0.70f, 1.0f}, 32.0f);
    return m;
}
Engine::MaterialPtr Palette::LineRail() {
    static const auto m = Make("LineRail", {0.64f, 0.70f, 0.80f, 1.0f}, 4.0f);
    return m;
}
Engine::MaterialPtr Palette::SlotSocket() {
    static const auto m = Make("SlotSocket", {0.86f, 0.89f, 0.95f, 1.0f}, 8.0f);
    return m;
}
Engine::MaterialPtr Palette::BeltBody() {
    static const auto m = Make("BeltBody", {0.22f, 0.24f, 0.28f, 1.0f}, 4.0f);
    return m;
}
Engine::MaterialPtr Palette::BeltArrow() {
    static const auto m = Make("BeltArrow", {1.0f, 1.0f, 1.0f, 1.0f});
    return m;
}
Engine::MaterialPtr Palette::BeltDirection() {
    static const auto m = Make("BeltDirection", {0.98f, 0.80f, 0.20f, 1.0f});
    return m;
}
// Near black, so a shape reads on a cup's white mouth and on a tray's pale seats alike.
Engine::MaterialPtr Palette::SymbolMark() {
    static const auto m = Make("SymbolMark", {0.97f, 0.97f, 1.0f, 1.0f}, 2.0f);
    return m;
}
Engine::MaterialPtr Palette::SymbolEdge() {
    static const auto m = Make("SymbolEdge", {0.10f, 0.11f, 0.18f, 1.0f}, 2.0f);
    return m;
}
// Flat and dark enough to read as switched off beside the white pads, yet still a pad.
Engine::MaterialPtr Palette::BeltArrowCovered() {
    static const auto m = Make("BeltArrowCovered", {0.52f, 0.55f, 0.62f, 1.0f}, 4.0f);
    return m;
}
Engine::MaterialPtr Palette::BeltDirectionCovered() {
    static const auto m = Make("BeltDirectionCovered", {0.33f, 0.35f, 0.42f, 1.0f}, 4.0f);
    return m;
}
Engine::MaterialPtr Palette::TrayLid() {
    static const auto m = Make("TrayLid", {0.94f, 0.92f, 0.86f, 1.0f});
    return m;
}
Engine::MaterialPtr Palette::SlotBar() {
    static const auto m = Make("SlotBar", {0.40f, 0.44f, 0.52f, 1.0f}, 4.0f);
    return m;
}
Engine::MaterialPtr Palette::Floor() {
    // A deep teal: darker than every pale part of the board and away from each cup colour,
    // so the tracks, trays and cups stand out against it.
    static const auto m = Make("Floor", {0.16f, 0.40f, 0.45f, 1.0f}, 0.0f);
    return m;
}

} // namespace Sortwell
