/*
 * Checks the list of draw items that UiDrawList::Collect builds from a world's canvases. The tests
 * set up a small scene, collect, and compare order, pixel rectangles, colours and text runs with
 * values worked out by hand. Collect reads the scene as it stands, so a change such as a new group
 * alpha shows only in a list collected afterwards.
 */
#include <memory>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace Engine;
using UiTest::ExpectRectNear;

TEST(UiDrawList, ItemsComeBackToFrontWithResolvedColoursAndSizes) {
    World world;
    world.SetScreenSize(540, 960); // canvas scale 0.5
    Canvas& overlay = UiTest::MakeCanvas(world, "Overlay", 1);
    // Made after Overlay but with the lower sort order, so its items must come first; creation
    // order would give the opposite.
    Canvas& main = UiTest::MakeCanvas(world, "Main", 0);

    auto sprite = std::make_shared<Sprite>();
    sprite->width = 20;
    sprite->height = 10;
    sprite->border[0] = sprite->border[2] = 4;
    GameObject& screen = world.CreateObject("Screen", &main.GetGameObject());
    auto& group = screen.AddComponent<CanvasGroup>();
    // The group's alpha reaches the panel and, one level further down, the caption: both are
    // expected at half alpha.
    group.alpha = 0.5f;
    Image& panel = UiTest::MakeImage(world, screen, "Panel", {400, 200});
    panel.sprite = sprite;
    panel.type = ImageType::Sliced;
    panel.color = {1, 0, 0, 1};
    GameObject& labelObject = UiTest::MakeRect(world, panel.GetGameObject(), "Caption", {300, 60}).GetGameObject();
    Text& caption = labelObject.AddComponent<Text>();
    caption.text = "Level <color=yellow>3</color>";
    caption.fontSize = 40;
    caption.alignment = Alignment::MiddleCenter;

    UiTest::MakeImage(world, overlay.GetGameObject(), "Toast", {100, 100});
    Image& hidden = UiTest::MakeImage(world, screen, "Hidden", {100, 100});
    hidden.color.a = 0;
    // Neither a fully transparent image nor one of zero width gives an item, so five elements
    // leave three.
    UiTest::MakeImage(world, screen, "Empty", {0, 100});

    std::vector<UiDrawItem> items = UiDrawList::Collect(world);
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
    // 400 x 200 at scale 0.5 is 200 x 100 pixels around the screen centre (270, 480).
    ExpectRectNear(items[0].rect, {{170, 430}, {370, 530}});
    EXPECT_EQ(items[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(items[0].sprite, sprite);
    // The sprite's side borders of 4 shrink with the canvas scale to 2.
    EXPECT_EQ(items[0].border, glm::vec4(2, 0, 2, 0));

    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_FLOAT_EQ(items[1].fontSize, 20);
    EXPECT_EQ(items[1].alignment, Alignment::MiddleCenter);
    ASSERT_EQ(items[1].runs.size(), 2u);
    EXPECT_EQ(items[1].runs[0], (TextRun{"Level ", {1, 1, 1, 0.5f}}));
    EXPECT_EQ(items[1].runs[1], (TextRun{"3", {1, 1, 0, 0.5f}}));

    ExpectRectNear(items[2].rect, {{245, 455}, {295, 505}}); // the overlay canvas draws last

    // A faded screen draws nothing, although it would still be hit.
    group.alpha = 0;
    items = UiDrawList::Collect(world);
    // Only Toast is left, since its canvas is not under the faded group.
    ASSERT_EQ(items.size(), 1u);
    // The point lies in the panel, x 170..370 and y 430..530, but outside Toast, so the hit must
    // come from the faded screen.
    EXPECT_TRUE(world.Service<EventSystem>().IsPointerOverUI({180, 440}));
}

TEST(UiDrawList, FilledAndAspectKeepingImagesReportTheCoveredPart) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    auto wide = std::make_shared<Sprite>();
    wide->width = 200;
    wide->height = 100;

    Image& bar = UiTest::MakeImage(world, canvas.GetGameObject(), "Bar", {400, 40});
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.25f;
    Image& reversed = UiTest::MakeImage(world, canvas.GetGameObject(), "Drain", {400, 40});
    reversed.type = ImageType::Filled;
    reversed.fillMethod = FillMethod::Vertical;
    reversed.fillFromEnd = true;
    reversed.fillAmount = 0.5f;
    Image& icon = UiTest::MakeImage(world, canvas.GetGameObject(), "Icon", {100, 100});
    icon.sprite = wide;
    icon.preserveAspect = true;
    // The bottom edge now sits on the anchor, so the square covers y 960..1060. The 2:1 picture
    // needs only 50 of that height, and the spare part is left above it.
    icon.GetRectTransform()->pivot = {0.5f, 0};

    std::vector<UiDrawItem> items = UiDrawList::Collect(world);
    ASSERT_EQ(items.size(), 3u);
    // A quarter of the 400 wide bar is 100, counted from the left edge at 340; the uv is cut by
    // the same share so the picture is not squeezed.
    ExpectRectNear(items[0].drawRect, {{340, 940}, {440, 980}});
    ExpectRectNear(items[0].uv, {{0, 0}, {0.25f, 1}});
    // Filled from the end, the vertical bar keeps its upper half: y 960..980 out of 940..980.
    ExpectRectNear(items[1].drawRect, {{340, 960}, {740, 980}});
    ExpectRectNear(items[1].uv, {{0, 0.5f}, {1, 1}});
    // 2:1 picture in a square pivoted at the bottom: full width, half height, at the bottom.
    ExpectRectNear(items[2].drawRect, {{490, 960}, {590, 1010}});
}

TEST(UiDrawList, DisabledButtonDrawsWithItsDisabledTint) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    Image& image = UiTest::MakeImage(world, canvas.GetGameObject(), "Buy", {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    button.interactable = false;
    // A frame passes between switching the button off and collecting. The image keeps its default
    // colour, so the item should carry the tint unchanged.
    world.Step(1.0f / 60);
    std::vector<UiDrawItem> items = UiDrawList::Collect(world);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color, button.disabledTint);
}
