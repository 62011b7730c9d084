/*
 * Checks which entry of a draw list GlUiCover::LastCoveringItem names as the last one that hides
 * everything beneath it. Each row of one table gives a list and the expected index, or -1 when no
 * item covers. The lists are built by hand from Panel and Screen, so no window, world or GL
 * context is needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlUiCover.h"
#include "engine/render/Sprite.h"

using namespace Engine;
using Engine::Backend::GlUiCover;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

UiDrawItem Panel(glm::vec2 min, glm::vec2 max, float alpha = 1.0f) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Image;
    item.rect = item.drawRect = UiRect{min, max};
    item.color = {0.1f, 0.2f, 0.3f, alpha};
    return item;
}

UiDrawItem Screen(float alpha = 1.0f) { return Panel({0, 0}, {Width, Height}, alpha); }

TEST(GlUiCoverTest, OnlyAPlainOpaqueSquarePanelOverTheWholeScreenHidesWhatIsUnder) {
    // These three fill the screen at full opacity and differ from Screen() in one property each,
    // so a wrong answer points to the rule that broke.
    auto rounded = Screen();
    rounded.cornerRadius = 12.0f;
    auto pictured = Screen();
    pictured.sprite = std::make_shared<Sprite>();
    auto label = Screen();
    label.kind = UiDrawItem::Kind::Text;
    struct Case {
        const char* what;
        std::vector<UiDrawItem> items;
        int expected;
    };
    // Indices count from zero: in the second row the button before the screen is item 0, so the
    // answer is 1, and the small panel after it does not matter.
    const std::vector<Case> cases{
        {"nothing", {}, -1},
        {"plain opaque screen under a button", {Panel({10, 10}, {50, 50}), Screen(), Panel({10, 10}, {50, 50})}, 1},
        {"the later of two", {Screen(), Panel({0, 0}, {5, 5}), Screen()}, 2},
        {"reaching past the edges", {Panel({-20, -20}, {Width + 20, Height + 20})}, 0},
        {"one pixel short", {Panel({0, 0}, {Width, Height - 1})}, -1},
        {"see-through", {Screen(0.99f)}, -1},
        {"rounded corners", {rounded}, -1},
        {"a picture, which may have holes", {pictured}, -1},
        {"text", {label}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GlUiCover::LastCoveringItem(c.items, Width, Height), c.expected) << c.what;
}

} // namespace
