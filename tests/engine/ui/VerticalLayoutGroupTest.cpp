#include <vector>

#include "UiTestScene.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using UiTest::ExpectRectNear;

namespace {

// A 400 x 600 group centred on the default screen: x 340..740, y 660..1260.
struct LayoutScene {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    RectTransform& list = UiTest::MakeRect(world, canvas.GetGameObject(), "List", {400, 600});
    VerticalLayoutGroup& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    std::vector<RectTransform*> rows;
    LayoutScene() {
        group.spacing = 5;
        group.padding = {10, 0, 20, 0};
        for (float height : {100.0f, 50.0f, 70.0f, 80.0f}) {
            rows.push_back(&UiTest::MakeRect(world, list.GetGameObject(), "Row", {100, height}));
            rows.back()->anchoredPosition = {999, 999}; // wherever it was, the group decides
        }
        rows[2]->GetGameObject().SetActive(false);
    }
};

} // namespace

TEST(VerticalLayoutGroup, StacksActiveChildrenFromTheTopAndControlsWidth) {
    LayoutScene s;
    s.group.controlsChildWidth = true;
    s.world.Step(1.0f / 60); // laid out in the Late phase
    ExpectRectNear(s.rows[0]->ScreenRect(), {{350, 1140}, {740, 1240}});
    ExpectRectNear(s.rows[1]->ScreenRect(), {{350, 1085}, {740, 1135}});
    ExpectRectNear(s.rows[3]->ScreenRect(), {{350, 1000}, {740, 1080}});

    // Activating a child makes room for it on the next layout.
    s.rows[2]->GetGameObject().SetActive(true);
    s.group.Layout();
    ExpectRectNear(s.rows[2]->ScreenRect(), {{350, 1010}, {740, 1080}});
    ExpectRectNear(s.rows[3]->ScreenRect(), {{350, 925}, {740, 1005}});
}

TEST(VerticalLayoutGroup, ChildAlignmentPlacesTheStackAndNarrowChildren) {
    struct Case {
        Alignment alignment;
        float firstTop;  // screen y of the first row's top edge
        float firstLeft; // screen x of the first row's left edge
    };
    // Stack height 100 + 5 + 50 + 5 + 80 = 240 in an inner height of 580; inner width 390.
    const Case cases[] = {
        {Alignment::TopLeft, 1240, 350},
        {Alignment::MiddleCenter, 1070, 495},
        {Alignment::BottomRight, 900, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        LayoutScene s;
        s.group.childAlignment = c.alignment;
        s.rows[0]->pivot = {0.2f, 0.9f}; // the pivot must not move the row
        s.group.Layout();
        ExpectRectNear(s.rows[0]->ScreenRect(), {{c.firstLeft, c.firstTop - 100}, {c.firstLeft + 100, c.firstTop}});
        EXPECT_NEAR(s.rows[3]->ScreenRect().min.y, c.firstTop - 240, 1e-3f);
    }
}

TEST(VerticalLayoutGroup, StretchedChildKeepsItsHeightAndNestedGroupsUseTheNewWidth) {
    LayoutScene s;
    s.group.controlsChildWidth = true;
    RectTransform& row = *s.rows[0];
    row.anchorMin = {0, 0};
    row.anchorMax = {1, 0};
    row.sizeDelta = {-50, 100}; // 350 x 100 while stretched
    auto& inner = row.GetGameObject().AddComponent<VerticalLayoutGroup>();
    inner.controlsChildWidth = true;
    RectTransform& cell = UiTest::MakeRect(s.world, row.GetGameObject(), "Cell", {10, 30});
    s.world.Step(1.0f / 60);
    EXPECT_NEAR(row.Size().x, 390, 1e-3f);
    EXPECT_NEAR(row.Size().y, 100, 1e-3f);
    ExpectRectNear(cell.ScreenRect(), {{350, 1210}, {740, 1240}});
}
