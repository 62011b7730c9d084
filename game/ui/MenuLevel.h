#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/TabMenu.h"

namespace UISystems {

// The menu's short column of level cups around the player's place in the level sequence,
// rebuilt every time the menu opens.
class MenuLevel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> cupContainer;
    Engine::Template cupTemplate; // carries a CupUI
    int levelsToShow = 5;
    Engine::Ref<TabMenu> tabMenu;
    int lastCompletedLevel = 0;
    std::vector<Engine::Ref<Engine::GameObject>> cupObjects;

    void SetMenu();
    // From the top: the locked levels ahead, the current one, the one just completed.
    void SetupScrollView();
    void ClearOldCups();

protected:
    void Awake() override;
};

} // namespace UISystems
