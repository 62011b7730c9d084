/*
 * Gives each interface state a fixed text, spelled like its enumerator.
 */
#include "game/ui/GameState.h"

namespace UISystems {

const char* ToString(GameState state) {
    switch (state) {
    case GameState::MENU: return "MENU";
    case GameState::GAME: return "GAME";
    case GameState::LEVELCOMPLETE: return "LEVELCOMPLETE";
    case GameState::GAMEOVER: return "GAMEOVER";
    case GameState::SETTINGS: return "SETTINGS";
    case GameState::SHOP: return "SHOP";
    case GameState::TUTORIAL: return "TUTORIAL";
    case GameState::LOADING: return "LOADING";
    }
    // A number cast to the enum from outside 0 to 7, such as 8, matches no case and ends here.
    return "UNKNOWN";
}

} // namespace UISystems
