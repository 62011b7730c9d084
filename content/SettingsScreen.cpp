#include "content/SettingsScreen.h"

#include <string>

#include "content/ScreenKit.h"
#include "content/UiStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UISetting.h"

namespace Sortwell {

namespace {
using Engine::GameObject;
using UISystems::UIManager;
using S = UiStyle;
using K = ScreenKit;
constexpr glm::vec2 Top = K::Top;
constexpr glm::vec2 Centre = K::Centre;
} // namespace

void SettingsScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    S::Backdrop(world, group, S::Dim);
    GameObject& panel = S::Panel(world, group, "Panel", Centre, {0.0f, 0.0f}, {860.0f, 900.0f}, S::Card, 64.0f).GetGameObject();
    K::PopIn(panel, 0.0f);
    S::Label(world, panel, "SettingsTitle", "Settings", Top, {0.0f, -110.0f}, {700.0f, 140.0f}, 96.0f, S::Ink);
    S::RaisedButton(world, panel, "CloseSettingsButton", "Close", {0.5f, 0.0f}, {0.0f, 140.0f}, {460.0f, 160.0f},
                    S::Tool, S::ToolEdge, K::Call(ui, &UIManager::CloseSettings));
    // Brings back the player's sound, music and vibration switches when the scene comes up.
    group.AddComponent<UISystems::UISetting>();
}

} // namespace Sortwell
