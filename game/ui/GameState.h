/*
 * Numbers the interface's states explicitly and declares their conversion to text.
 */
#pragma once

namespace UISystems {

enum class GameState : int { MENU = 0, GAME = 1, LEVELCOMPLETE = 2, GAMEOVER = 3, SETTINGS = 4, SHOP = 5, TUTORIAL = 6, LOADING = 7 };

const char* ToString(GameState state);

} // namespace UISystems
