/*
 * Checks how anchors, pivot, size and scale turn into rectangles, and how a canvas derives its
 * scale from the screen size. Layout is worked out in the parent's units and then multiplied by
 * the canvas scale to reach pixels, with y growing upwards from the bottom-left corner. The table
 * tests compare against rectangles worked out by hand for a 1080 x 1920 reference. The screen size
 * is set before the canvas is made and read.
 */
#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/LogCapture.h"

using namespace Engine;
using UiTest::ExpectRectNear;

namespace {

struct RectCase {
    const char* label;
    // The table rows fill these members by position, so their order here must match the order of
    // the values in each row.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    UiRect expectedAtReference; // screen 1080 x 1920, canvas scale 1
};

// Size is the anchor span plus sizeDelta, so a negative delta makes margins. "Stretched with
// margins" is 1080 - 40 = 1040 wide and runs from 20 to 1060. "Bottom bar" is 1080 - 100 = 980
// wide, from 50 to 1030. Scale acts about the pivot: "mirrored on x" has its pivot on the left
// edge at 540, so its 100 units run left to 440, and min stays the smaller corner.
const std::vector<RectCase> RectCases = {
    {"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1, 1}, {{490, 910}, {590, 1010}}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {1, 1}, {{10, 20}, {210, 70}}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1, 1}, {{970, 1870}, {1070, 1910}}},
    {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}, {1, 1}, {{20, 50}, {1060, 1870}}},
    {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 80}, {1, 1}, {{50, 30}, {1030, 110}}},
    {"scaled up about a corner pivot", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {2, 2}, {{540, 960}, {740, 1060}}},
    {"scaled down about the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {.5f, .5f}, {{490, 935}, {590, 985}}},
    {"mirrored on x", {.5f, .5f}, {.5f, .5f}, {0, .5f}, {0, 0}, {100, 20}, {-1, 1}, {{440, 950}, {540, 970}}},
    {"squashed to nothing", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {0, 0}, {{540, 960}, {540, 960}}},
};

} // namespace

TEST(RectTransform, ScreenRectFollowsAnchorsPivotSizeAndScaleOnTwoScreens) {
    for (const RectCase& c : RectCases) {
        for (float screenFactor : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(c.label) + (screenFactor == 1.0f ? " @1080x1920" : " @540x960"));
            World world;
            // The factor 0.5 gives 540 x 960, the same shape at half the size, which makes the
            // canvas scale 0.5.
            world.SetScreenSize(static_cast<int>(1080 * screenFactor), static_cast<int>(1920 * screenFactor));
            Canvas& canvas = UiTest::MakeCanvas(world);
            GameObject& object = world.CreateObject("Element", &canvas.GetGameObject());
            auto& rect = object.AddComponent<RectTransform>();
            rect.anchorMin = c.anchorMin;
            rect.anchorMax = c.anchorMax;
            rect.pivot = c.pivot;
            rect.anchoredPosition = c.anchoredPosition;
            rect.sizeDelta = c.sizeDelta;
            object.SetLocalScale({c.scale.x, c.scale.y, 1});

            // The reference layout is the same on both screens; only the pixels scale.
            UiRect expected{c.expectedAtReference.min * screenFactor, c.expectedAtReference.max * screenFactor};
            ExpectRectNear(rect.ScreenRect(), expected);
            // The static lookup starts from the object instead of the component and must agree
            // with it.
            ExpectRectNear(RectTransform::PlacementOf(object).ScreenRect(), expected);
            EXPECT_NEAR(rect.ScreenCenter().x, expected.Center().x, 1e-3f);
        }
    }
}

TEST(RectTransform, ChildrenFollowTheScaleOfTheirAncestors) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    RectTransform& parent = UiTest::MakeRect(world, canvas.GetGameObject(), "Panel", {200, 200});
    // The object's scale shrinks the panel about its centre: 200 * 0.5 = 100 pixels, from 490 to
    // 590 on x.
    parent.GetGameObject().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& child = UiTest::MakeRect(world, parent.GetGameObject(), "Corner", {50, 50});
    // Anchors and pivot at (1, 1) pin the child's top-right corner to the parent's.
    child.anchorMin = child.anchorMax = child.pivot = {1, 1};

    ExpectRectNear(parent.ScreenRect(), {{490, 910}, {590, 1010}});
    // The parent's scale applies to the child too: 50 * 0.5 = 25 pixels, so x runs from 565 to the
    // shared edge at 590.
    ExpectRectNear(child.ScreenRect(), {{565, 985}, {590, 1010}});
    // Rect stays in the parent's own units, untouched by scale.
    ExpectRectNear(child.Rect(), {{150, 150}, {200, 200}});

    // A plain object in between passes the parent rect through.
    GameObject& plain = world.CreateObject("Plain", &parent.GetGameObject());
    RectTransform& grandchild = UiTest::MakeRect(world, plain, "Deep", {50, 50});
    grandchild.anchorMin = grandchild.anchorMax = grandchild.pivot = {1, 1};
    // Same size and same corner as the first child, so the two rects match only if the object
    // without a RectTransform adds nothing of its own.
    ExpectRectNear(grandchild.ScreenRect(), child.ScreenRect());
}

TEST(RectTransform, CanvasObjectCoversTheScreenAndElementsWithoutCanvasUsePixels) {
    World world;
    world.SetScreenSize(540, 960);
    Canvas& canvas = UiTest::MakeCanvas(world);
    auto& canvasRect = canvas.GetGameObject().AddComponent<RectTransform>();
    canvasRect.sizeDelta = {10, 10}; // ignored: the canvas always covers the screen
    ExpectRectNear(canvasRect.ScreenRect(), {{0, 0}, {540, 960}});
    // Rect is in canvas units, which are pixels divided by the scale of 0.5: 540 becomes 1080 and
    // 960 becomes 1920.
    ExpectRectNear(canvasRect.Rect(), {{0, 0}, {1080, 1920}});

    GameObject& loose = world.CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>();
    rect.Stretch();
    EXPECT_EQ(rect.GetCanvas(), nullptr);
    // Without a canvas there is no scale factor, so the stretched element takes the screen's own
    // 540 x 960 pixels.
    ExpectRectNear(rect.ScreenRect(), {{0, 0}, {540, 960}});
}

TEST(RectTransform, SetScreenPositionAndSetSizeWorkInScreenAndReferenceUnits) {
    World world;
    world.SetScreenSize(540, 960); // canvas scale 0.5
    Canvas& canvas = UiTest::MakeCanvas(world);
    RectTransform& rect = UiTest::MakeRect(world, canvas.GetGameObject(), "Cursor", {40, 40});
    // SetScreenPosition places the pivot. With the pivot at (0, 1) that is the top-left corner,
    // which the check reads as min.x and max.y.
    rect.pivot = {0, 1};
    rect.SetScreenPosition({100, 200});
    glm::vec2 topLeft{rect.ScreenRect().min.x, rect.ScreenRect().max.y};
    EXPECT_NEAR(topLeft.x, 100, 1e-3f);
    EXPECT_NEAR(topLeft.y, 200, 1e-3f);

    rect.Stretch();
    // The anchors now span 1080 x 960 canvas units, so a plain write of the size into sizeDelta
    // would be wrong. A size of 300 x 120 needs a delta of 300 - 1080 = -780 and 120 - 960 = -840,
    // and the anchors must stay as they are.
    rect.anchorMax = {1, 0.5f};
    rect.SetSize({300, 120});
    EXPECT_NEAR(rect.Size().x, 300, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 120, 1e-3f);
    EXPECT_EQ(rect.anchorMax, glm::vec2(1, 0.5f));
}

TEST(Canvas, ScaleFactorBlendsWidthAndHeightLogarithmically) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The width ratio is taken to 1080 and the height ratio to 1920, and match blends their
    // logarithms from width (0) to height (1). For 2160 x 960 the ratios are 2 and 0.5, and the
    // halfway blend is exactly 1, where a plain average would give 1.25. For 2160 x 1920 they are
    // 2 and 1, which gives the square root of 2.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},   {1080, 1920, 1.0f, 1.0f},   {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.0f, 2.0f},   {2160, 1920, 1.0f, 1.0f},   {2160, 1920, 0.5f, std::sqrt(2.0f)},
        {2160, 960, 0.5f, 1.0f},    {1080, 3840, 0.5f, std::sqrt(2.0f)},
        {2160, 1920, 7.0f, 1.0f}, // out-of-range match is held to the height end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        World world;
        world.SetScreenSize(c.width, c.height);
        Canvas& canvas = UiTest::MakeCanvas(world);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
        // Canvas size times scale must give back the screen width, whatever blend was chosen.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
    }
}

// Expand keeps the whole reference area on screen: the smaller scale wins, and the canvas grows
// along the other side (wider on 3:4, taller on a long phone).
TEST(Canvas, ExpandFitsTheWholeReferenceAreaOnEveryShape) {
    struct Case {
        int width, height;
        float expected;
        glm::vec2 size;
    };
    // At 720 x 960 the ratios are 0.667 and 0.5; 0.5 is taken, and the width becomes 720 / 0.5 =
    // 1440. At 540 x 1170 they are 0.5 and 0.609; 0.5 is taken again, and the height becomes 1170
    // / 0.5 = 2340.
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},
        {720, 960, 0.5f, {1440, 1920}},
        {540, 1170, 0.5f, {1080, 2340}},
        {2160, 1920, 1.0f, {2160, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        World world;
        world.SetScreenSize(c.width, c.height);
        Canvas& canvas = UiTest::MakeCanvas(world);
        canvas.scaleMode = Canvas::ScaleMode::Expand;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2f);
    }
}

TEST(Canvas, AnUnusableReferenceResolutionIsReportedAndDrawsAtScaleOne) {
    // Created before the canvas, so that a message logged while the canvas is being built is
    // caught.
    LogCapture log;
    World world;
    world.SetScreenSize(540, 960);
    GameObject& object = world.CreateObject("BadCanvas");
    Canvas* canvas = nullptr;
    // The zero width is set in the same Build callback that adds the canvas, and the report is
    // expected once Build returns, with no step in between.
    world.Build([&] {
        canvas = &object.AddComponent<Canvas>();
        canvas->referenceResolution = {0, 1920};
    });
    EXPECT_TRUE(log.Contains("BadCanvas"));
    EXPECT_TRUE(log.Contains("reference resolution"));
    // A width ratio to 0 has no usable value, so the scale falls back to 1 instead of the 0.5 this
    // screen would otherwise give.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}
