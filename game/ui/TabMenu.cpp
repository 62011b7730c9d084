#include "game/ui/TabMenu.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "game/services/Audio_Manager.h"

namespace UISystems {

float TabMenu::PageSpacing() const {
    // The pages are anchored rectangles, so their spacing is counted in the canvas's own units.
    // A width in screen pixels would put the side pages partly on screen wherever the canvas is
    // scaled up from a small window.
    const Engine::RectTransform* rect = content.Get();
    if (!rect) return 0.0f;
    if (const Engine::Canvas* canvas = rect->GetCanvas()) return 2.0f * canvas->Size().x;
    return 2.0f * static_cast<float>(GetWorld().ScreenWidth());
}

void TabMenu::Start() {
    LayOutPages();
    for (std::size_t j = 0; j < tabs.size(); ++j) {
        Engine::Button* button = tabs[j].button.Get();
        if (!button) continue;
        Engine::Ref<TabMenu> self = this;
        const int index = static_cast<int>(j);
        button->onClick.Add([self, index] {
            if (TabMenu* menu = self.Get()) menu->SelectTab(index);
        });
    }
    // The menu may still be hidden (every level loads this scene afresh), so the first choice of
    // the middle page makes no sound; the menu's own opening plays it.
    if (content) content->anchoredPosition = glm::vec2(tabPositions[MiddleTab]);
    Select(MiddleTab, false);
}

void TabMenu::LayOutPages() {
    if (IsLaidOut) return;
    if (!content) {
        Engine::Log::Error("TabMenu on '" + GetGameObject().name + "': no content panel set; the pages stay put");
        return;
    }
    IsLaidOut = true;
    const float spacing = PageSpacing();
    const float pagePlaces[PageCount] = {-spacing, 0.0f, spacing};
    for (int i = 0; i < PageCount; ++i) {
        if (Engine::RectTransform* page = tabContents[static_cast<std::size_t>(i)].Get())
            page->anchoredPosition = {pagePlaces[i], 0.0f};
        // Moving the panel the other way brings that page to the middle.
        tabPositions[static_cast<std::size_t>(i)] = {-pagePlaces[i], 0.0f, 0.0f};
    }
}

void TabMenu::InitTab() {
    // Opening the menu can come before the tab menu's first frame.
    LayOutPages();
    slide.Kill();
    if (Engine::RectTransform* rect = content.Get()) rect->anchoredPosition = glm::vec2(tabPositions[MiddleTab]);
    SelectTab(MiddleTab);
}

void TabMenu::SelectTab(int selectedIndex) { Select(selectedIndex, true); }

void TabMenu::Select(int selectedIndex, bool withSound) {
    if (selectedIndex < 0 || selectedIndex >= PageCount) {
        Engine::Log::Error("TabMenu on '" + GetGameObject().name + "': no tab " + std::to_string(selectedIndex) +
                           " (there are " + std::to_string(PageCount) + "); staying on tab " +
                           std::to_string(selectedTab));
        return;
    }
    if (withSound) Sortwell::Audio_Manager::Play("Popup");
    for (std::size_t j = 0; j < tabs.size(); ++j) {
        const bool isChosen = static_cast<int>(j) == selectedIndex;
        if (Engine::GameObject* look = tabs[j].selected.Get()) look->SetActive(isChosen);
        if (Engine::GameObject* look = tabs[j].unselected.Get()) look->SetActive(!isChosen);
    }
    selectedTab = selectedIndex;
    Engine::RectTransform* rect = content.Get();
    if (!rect) return;
    // A new choice takes over from a slide still under way instead of fighting it.
    slide.Kill();
    const glm::vec3 target = tabPositions[static_cast<std::size_t>(selectedIndex)];
    slide = Engine::Tweens::AnchorPos(*rect, {target.x, target.y}, moveDuration);
    slide.SetEase(Engine::Ease::OutQuad);
}

} // namespace UISystems
