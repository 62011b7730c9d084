#pragma once
#include "engine/core/World.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The interface of the game scene: one Canvas ("Canvas") holding the seven screen groups
// (MENU, GAME, LEVELCOMPLETE, GAMEOVER, SETTINGS, TUTORIAL, LOADING), each a CanvasGroup with
// its buttons and labels, and the shop panel, wired to the given UI manager. The in-game
// overlay, the end screens and the loading screen are built here; the menu, settings, shop and
// tutorial by their own builders (MenuScreen, SettingsScreen, ShopScreen, TutorialScreen). The
// README lists every clickable name.
//
// The UI manager sets the groups only at the first start of a run; a reloaded scene must come
// up showing the state set before the reload, so the groups are built that way.
class GameScreens {
public:
    static void Build(Engine::World& world, UISystems::UIManager& ui);
    // Shows exactly the group of `state` (none for SHOP) at once, without fades.
    static void ShowStateAtOnce(UISystems::UIManager& ui, UISystems::GameState state);
};

} // namespace Sortwell
