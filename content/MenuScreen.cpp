#include "content/MenuScreen.h"

#include <string>

#include "content/ScreenKit.h"
#include "content/UiStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sortwell {

namespace {
using Engine::GameObject;
using UISystems::UIManager;
using S = UiStyle;
using K = ScreenKit;
constexpr glm::vec2 TopLeft = K::TopLeft;
constexpr glm::vec2 Centre = K::Centre;
constexpr float BarY = K::BarY;
} // namespace

void MenuScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    S::Backdrop(world, group, glm::vec4(S::Night.r, S::Night.g, S::Night.b, 0.86f));
    GameObject& title = world.CreateObject("TitleBlock", &group);
    S::Place(title, Centre, {0.0f, 430.0f}, {960.0f, 360.0f});
    S::Label(world, title, "Title", "Sortwell", Centre, {0.0f, 40.0f}, {960.0f, 220.0f}, 170.0f);
    K::ColourRow(world, title, {0.0f, -110.0f}, 112.0f, {80.0f, 100.0f});
    K::PopIn(title, 0.0f);
    S::Label(world, group, "Tagline", "Sort the cups, fill the trays", Centre, {0.0f, 150.0f}, {960.0f, 90.0f}, 54.0f,
             glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    K::PopIn(S::RaisedButton(world, group, "PlayButton", "Play", Centre, {0.0f, -160.0f}, {580.0f, 190.0f}, S::Go,
                          S::GoEdge, K::Call(ui, &UIManager::CloseMenu))
              .GetGameObject(),
          0.0f);
    K::GearButton(world, group, "MenuSettingsButton", K::Call(ui, &UIManager::SetSettingsOnMenu));
    ui.menuCoinsText = &S::CoinCounter(world, group, "MenuCoinsText", TopLeft, {200.0f, BarY});
}

} // namespace Sortwell
