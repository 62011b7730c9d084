#include "content/TutorialScreen.h"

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
constexpr glm::vec2 Centre = K::Centre;
} // namespace

void TutorialScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    // The whole screen is the dismiss control: the first press after the hint shows closes it.
    GameObject& close = S::Filling(world, group, "CloseTutorialButton");
    close.AddComponent<Engine::Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f);
    close.AddComponent<Engine::Button>().onClick.Add(K::Call(ui, &UIManager::CloseMenu));
    GameObject& bubble =
        S::Panel(world, group, "TutorialBubble", Centre, {0.0f, 520.0f}, {960.0f, 280.0f}, S::Card, 56.0f).GetGameObject();
    S::Label(world, bubble, "TutorialText", "Tap a belt's arrow to send its front cups to a tray of their colour",
             Centre, {0.0f, 0.0f}, {880.0f, 240.0f}, 58.0f, S::Ink);
}

} // namespace Sortwell
