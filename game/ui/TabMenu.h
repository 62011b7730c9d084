#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace UISystems {

// Three pages side by side on one sliding panel; a tab bar slides the chosen page to the middle.
class TabMenu : public Engine::Component {
public:
    static constexpr int PageCount = 3;
    static constexpr int MiddleTab = 1;

    class TabButton {
    public:
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::GameObject> selected;   // shown while this tab is chosen
        Engine::Ref<Engine::GameObject> unselected; // shown otherwise
        Engine::Ref<Engine::GameObject> tabContent; // the page it brings in
    };

    std::array<Engine::Ref<Engine::RectTransform>, PageCount> tabContents;
    std::vector<TabButton> tabs;
    Engine::Ref<Engine::RectTransform> content;
    float moveDuration = 0.6f;
    std::array<glm::vec3, PageCount> tabPositions{};

    // Back to the middle page at once.
    void InitTab();
    // Slides the panel so page `selectedIndex` comes to the middle.
    void SelectTab(int selectedIndex);

    // The page the panel is at or sliding to; -1 before the first choice.
    int SelectedTab() const { return selectedTab; }
    // How far apart neighbouring pages stand, in the canvas units the pages are placed in.
    float PageSpacing() const;

protected:
    void Start() override;

private:
    void LayOutPages();
    void Select(int selectedIndex, bool withSound);

    bool IsLaidOut = false;
    int selectedTab = -1;
    Engine::Tween slide;
};

} // namespace UISystems
