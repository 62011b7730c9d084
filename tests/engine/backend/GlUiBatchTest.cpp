#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/gl/GlFont.h"
#include "engine/backend/gl/GlFontLayout.h"
#include "engine/backend/gl/GlUiBatch.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace Engine;
using Engine::Backend::GlUiBatch;
using Engine::Backend::GlUiVertex;

namespace {

UiDrawItem Rect(UiRect rect, SpritePtr sprite = nullptr) {
    UiDrawItem item;
    item.rect = item.drawRect = rect;
    item.sprite = std::move(sprite);
    item.color = {1, 0.5f, 0, 1};
    return item;
}

// The corners of one quad: bottom-left, bottom-right, top-right, top-left.
const GlUiVertex* Quad(const GlUiBatch& batch, int quad) { return &batch.Vertices()[static_cast<size_t>(quad) * 4]; }

} // namespace

TEST(GlUiBatch, CallsJoinWhereLayeringAllowsAndSplitWhereItDoesNot) {
    using Mode = Backend::GlUiQuadMode;
    struct Image {
        unsigned texture;
        UiRect rect;
    };
    struct Case {
        const char* name;
        std::vector<Image> images;
        std::vector<unsigned> expected; // texture of each call, in order
    };
    const UiRect a{{0, 0}, {10, 10}};
    const UiRect b{{20, 0}, {30, 10}};
    const UiRect touching{{10, 0}, {20, 10}};
    const std::vector<Case> cases = {
        {"one picture", {{1, a}, {1, b}, {1, a}}, {1}},
        {"apart: the third joins the first", {{1, a}, {2, b}, {1, touching}}, {1, 2}},
        {"stacked: each keeps its place", {{1, a}, {2, a}, {1, a}}, {1, 2, 1}},
        {"nothing", {}, {}},
    };
    GlUiBatch batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batch.Clear();
        for (const Image& image : c.images) batch.AddImage(Rect(image.rect), image.texture);
        batch.Finish();
        std::vector<unsigned> used;
        for (const auto& call : batch.DrawCalls()) used.push_back(call.texture);
        EXPECT_EQ(used, c.expected);
    }

    // Plain rectangles need no texture: their own shader, their own call.
    batch.Clear();
    batch.AddImage(Rect(a), 0);
    batch.AddImage(Rect(a), 1);
    batch.AddImage(Rect(b), 0);
    batch.Finish();
    ASSERT_EQ(batch.DrawCalls().size(), 2u);
    EXPECT_EQ(batch.DrawCalls()[0].mode, Mode::Solid);
    EXPECT_EQ(batch.DrawCalls()[0].quadCount, 2);
    EXPECT_EQ(batch.DrawCalls()[1].mode, Mode::Picture);

    // Joined quads are moved next to the rest of their call; each call's quads stay in order.
    batch.Clear();
    batch.AddImage(Rect(a), 1);
    batch.AddImage(Rect(b), 2);
    batch.AddImage(Rect(touching), 1);
    batch.Finish();
    ASSERT_EQ(batch.QuadCount(), 3);
    EXPECT_EQ(Quad(batch, 0)[0].position, a.min);
    EXPECT_EQ(Quad(batch, 1)[0].position, touching.min);
    EXPECT_EQ(Quad(batch, 2)[0].position, b.min);
    EXPECT_EQ(batch.DrawCalls()[1].firstQuad, 2);

    // Buttons with labels on them: all buttons in one call, then all labels; a panel laid over
    // a label must come after it.
    const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(fontPath)) GTEST_SKIP() << fontPath << " is not installed";
    Backend::GlFont font;
    std::string error;
    ASSERT_TRUE(font.Load(fontPath, error)) << error;
    Backend::GlFontLayout layout;
    batch.Clear();
    for (int i = 0; i < 5; ++i) {
        UiRect button{{0, i * 60.0f}, {200, i * 60.0f + 50}};
        batch.AddImage(Rect(button), 7);
        layout.Layout(font, {{"Play", {1, 1, 1, 1}}}, 30, button, Alignment::MiddleCenter);
        batch.AddText(layout, 9);
    }
    batch.Finish();
    ASSERT_EQ(batch.DrawCalls().size(), 2u);
    EXPECT_EQ(batch.DrawCalls()[0].mode, Mode::Picture);
    EXPECT_EQ(batch.DrawCalls()[0].quadCount, 5);
    EXPECT_EQ(batch.DrawCalls()[1].mode, Mode::Glyph);
    EXPECT_EQ(batch.DrawCalls()[1].texture, 9u);
    EXPECT_EQ(batch.DrawCalls()[1].quadCount, 20);

    batch.AddImage(Rect({{0, 0}, {200, 50}}), 7); // a veil over the first button and its label
    batch.Finish();
    ASSERT_EQ(batch.DrawCalls().size(), 3u);
    EXPECT_EQ(batch.DrawCalls()[2].mode, Mode::Picture);
}

TEST(GlUiBatch, SpritesReadTheirRowsFromTheTop) {
    GlUiBatch batch;
    UiDrawItem item = Rect({{10, 20}, {50, 40}}, std::make_shared<Sprite>());
    item.uv = {{0.25f, 0.0f}, {1.0f, 0.5f}};
    batch.AddImage(item, 3);
    batch.Finish();
    const GlUiVertex* quad = Quad(batch, 0);
    EXPECT_EQ(quad[0].position, glm::vec2(10, 20));
    EXPECT_EQ(quad[2].position, glm::vec2(50, 40));
    // The bottom of the picture is its last stored row.
    EXPECT_EQ(quad[0].texCoord, glm::vec2(0.25f, 1.0f));
    EXPECT_EQ(quad[2].texCoord, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(quad[0].color[0], 255);
    EXPECT_EQ(quad[0].color[1], 128);
    EXPECT_EQ(quad[0].color[2], 0);
}

TEST(GlUiBatch, NineSliceKeepsItsCornersAndShrinksMarginsThatDoNotFit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 40;
    sprite->height = 20;
    sprite->border[0] = 10; // left
    sprite->border[1] = 5;  // bottom
    sprite->border[2] = 10; // right
    sprite->border[3] = 5;  // top
    UiDrawItem item = Rect({{0, 0}, {200, 100}}, sprite);
    item.imageType = ImageType::Sliced;
    item.border = {20, 10, 20, 10}; // on screen at scale 2

    GlUiBatch batch;
    batch.AddImage(item, 1);
    batch.Finish();
    ASSERT_EQ(batch.QuadCount(), 9);
    // Bottom-left corner: its screen margins and its slice of the picture.
    EXPECT_EQ(Quad(batch, 0)[0].position, glm::vec2(0, 0));
    EXPECT_EQ(Quad(batch, 0)[2].position, glm::vec2(20, 10));
    EXPECT_EQ(Quad(batch, 0)[0].texCoord, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(Quad(batch, 0)[2].texCoord, glm::vec2(0.25f, 0.75f));
    // Top-right corner.
    EXPECT_EQ(Quad(batch, 8)[0].position, glm::vec2(180, 90));
    EXPECT_EQ(Quad(batch, 8)[2].position, glm::vec2(200, 100));
    EXPECT_EQ(Quad(batch, 8)[2].texCoord, glm::vec2(1.0f, 0.0f));

    // Narrower than its two margins: they shrink to meet, and the empty middle column is dropped.
    batch.Clear();
    item.drawRect = item.rect = {{0, 0}, {20, 100}};
    batch.AddImage(item, 1);
    batch.Finish();
    ASSERT_EQ(batch.QuadCount(), 6);
    EXPECT_EQ(Quad(batch, 0)[2].position.x, 10.0f);
    EXPECT_EQ(Quad(batch, 1)[0].position.x, 10.0f);
    EXPECT_EQ(Quad(batch, 1)[2].position.x, 20.0f);
}

TEST(GlUiBatch, RoundedFillKeepsTheOutlineOfTheWholeBar) {
    auto sprite = std::make_shared<Sprite>();
    sprite->cornerRadius = 500; // more than the bar allows: clamped to half its height
    UiDrawItem item = Rect({{0, 0}, {200, 40}}, sprite);
    item.imageType = ImageType::Filled;
    item.drawRect = {{0, 0}, {50, 40}};
    item.uv = {{0, 0}, {0.25f, 1}};
    item.cornerRadius = 500;
    GlUiBatch batch;
    batch.AddImage(item, 1);
    batch.Finish();
    ASSERT_EQ(batch.QuadCount(), 1);
    const GlUiVertex* quad = Quad(batch, 0);
    EXPECT_EQ(quad[0].shapeHalfSize, glm::vec2(100, 20));
    EXPECT_EQ(quad[0].cornerRadius, 20.0f);
    EXPECT_EQ(quad[0].shapeOffset, glm::vec2(-100, -20)); // the bar's own left end
    EXPECT_EQ(quad[2].shapeOffset, glm::vec2(-50, 20));   // cut a quarter of the way along
}

TEST(GlUiBatch, DrawListCarriesScaledCornersAndBoldLabels) {
    World world;
    world.SetScreenSize(540, 960); // half the reference resolution
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = world.CreateObject("Panel", &canvasObject);
    panel.AddComponent<RectTransform>().sizeDelta = {300, 100};
    auto sprite = std::make_shared<Sprite>();
    sprite->cornerRadius = 24;
    panel.AddComponent<Image>().sprite = sprite;
    GameObject& caption = world.CreateObject("Caption", &panel);
    caption.AddComponent<RectTransform>().Stretch();
    Text& text = caption.AddComponent<Text>();
    text.text = "Next";
    text.IsBold = true;
    std::vector<UiDrawItem> items = UiDrawList::Collect(world);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].cornerRadius, 12.0f); // like a nine-slice border: scaled with the canvas
    EXPECT_TRUE(items[1].IsBold);
}
