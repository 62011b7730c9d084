/*
 * Assembles small interface pieces from the shared style and palette, under a parent the caller
 * supplies. The button callbacks it hands out look their manager up at each press, so they hold no
 * bare reference to it.
 */
#include "content/ScreenKit.h"

#include <algorithm>

#include "content/Palette.h"
#include "content/UiStyle.h"
#include "engine/ui/Text.h"
#include "game/level/LevelTypes.h"
#include "game/ui/PopOut.h"

namespace Sortwell {

namespace {
constexpr float GearSize = 130.0f;
const char* const Gear = "\u2699";
// The seven colours a level can use (the neutral one left out).
constexpr int PlayColours = ColorCount - 1;
} // namespace

std::function<void()> ScreenKit::Call(UISystems::UIManager& ui, void (UISystems::UIManager::*operation)()) {
    // The lambda keeps this Ref and not `ui` itself, because a button may be pressed after the
    // manager has gone; the press then does nothing.
    Engine::Ref<UISystems::UIManager> target = &ui;
    return [target, operation] {
        if (UISystems::UIManager* manager = target.Get()) (manager->*operation)();
    };
}

void ScreenKit::PopIn(Engine::GameObject& object, float delay) {
    auto& popOut = object.AddComponent<PopOut>();
    popOut.inplace = true;
    popOut.delay = delay;
}

Engine::Button& ScreenKit::GearButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                      std::function<void()> action) {
    Engine::Button& button = UiStyle::RaisedButton(world, parent, name, Gear, TopRight, {-100.0f, BarY},
                                                   glm::vec2(GearSize), UiStyle::Tool, UiStyle::ToolEdge,
                                                   std::move(action));
    // The caption's size is set on the finished button, found through its children; a button
    // without a text child is left as it is.
    if (auto* caption = button.GetGameObject().GetComponentInChildren<Engine::Text>()) caption->fontSize = 88.0f;
    return button;
}

void ScreenKit::ColourRow(Engine::World& world, Engine::GameObject& parent, glm::vec2 position, float pitch,
                          glm::vec2 dot) {
    // The palette must hold at least PlayColours materials, in colour order, since they are
    // indexed from 0 without a check.
    const auto& materials = Palette::CupMaterials();
    for (int i = 0; i < PlayColours; ++i) {
        const glm::vec4 color = materials[static_cast<size_t>(i)]->color;
        // Offsets are centred on `position`: seven dots at a pitch of 58 run from -174 to 174,
        // with the fourth at 0. Corners take 0.35 of the shorter side, so a 30 by 30 dot gets a
        // radius of 10.5.
        UiStyle::Panel(world, parent, "Dot" + std::to_string(i), Centre,
                       position + glm::vec2((float(i) - float(PlayColours - 1) * 0.5f) * pitch, 0.0f), dot, color,
                       std::min(dot.x, dot.y) * 0.35f);
    }
}

} // namespace Sortwell
