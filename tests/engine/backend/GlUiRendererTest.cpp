/*
 * Draws small interface scenes with GlUiRenderer into an offscreen target and judges them by the
 * pixels read back, together with the renderer's counts of quads, draw calls, texture uploads and
 * shader builds. The fixture gives each test a new world, a canvas at one unit per pixel and a
 * renderer made on first use, while the GL context is shared by the whole run. A test places its
 * elements, calls DrawFrame, which clears and then draws, and samples the framebuffer before the
 * next clear. Without a context the tests are skipped; those that need real glyphs are also
 * skipped when the font is not installed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/backend/OffscreenGlContext.h"
#include "engine/backend/gl/GlUiRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;
using Engine::Backend::GlUiRenderer;

namespace {

constexpr int Width = 200;
constexpr int Height = 120;

// One context for the whole run, made on first use.
BackendTest::OffscreenGlContext& UiGlContext() {
    // The target has the same size as the constants above, so ReadAll sees all of it. It has no
    // depth buffer: what lies on top is decided by drawing order alone.
    static BackendTest::OffscreenGlContext context(Width, Height, false, "interface test");
    return context;
}

using Rgba = glm::ivec4;

// Rows come bottom first, as GL returns them, so pixel x,y is at index y * Width + x. Four bytes
// per pixel keep each row a multiple of four, which suits GL's default pack alignment.
std::vector<Rgba> ReadAll() {
    std::vector<unsigned char> bytes(static_cast<size_t>(Width) * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgba> pixels(static_cast<size_t>(Width) * Height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    return pixels;
}

// One pixel, counted from the bottom-left like the interface's own coordinates.
Rgba ReadPixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The default tolerance of 2 absorbs rounding when colours are blended and stored in eight bits:
// half of 255 may come back as 127 or 128.
void ExpectPixel(int x, int y, Rgba expected, int tolerance = 2) {
    Rgba actual = ReadPixel(x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << "pixel " << x << "," << y << " channel " << c;
}

class GlUiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        BackendTest::OffscreenGlContext& gl = UiGlContext();
        // A skip raised in SetUp keeps the test body from running, so root is not used while it is
        // still null.
        if (!gl.IsReady()) GTEST_SKIP() << "no GL ES 3 context: " << gl.Problem();
        gl.MakeCurrent();
        world.SetScreenSize(Width, Height);
        Canvas& canvas = UiTest::MakeCanvas(world);
        canvas.referenceResolution = {Width, Height}; // one reference unit is one pixel
        root = &canvas.GetGameObject();
    }

    // Clears to transparent black, then draws the world's interface as a frame would.
    void DrawFrame(GlUiRenderer& target) {
        // Viewport and clear colour are set anew for each frame, since the context is shared and
        // an earlier test may have left other values.
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        target.Draw(world, Width, Height);
        // A failed assertion here leaves only this helper; the calling test goes on and still
        // checks its pixels.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void DrawFrame() { DrawFrame(Renderer()); }

    // Made late, so that a test which builds its own renderer with other options does not load the
    // default fonts or add their messages to its log. It must first be called with the context
    // current, which SetUp sees to.
    GlUiRenderer& Renderer() {
        if (!renderer) {
            renderer = std::make_unique<GlUiRenderer>();
            std::string error;
            // An expectation, not an assertion: a fatal assertion returns without a value, which a
            // function returning a reference cannot do.
            EXPECT_TRUE(renderer->Initialize(error)) << error;
        }
        return *renderer;
    }

    // A fixed-size element placed by its bottom-left corner in screen pixels.
    Image& AddImage(GameObject& parent, glm::vec2 min, glm::vec2 size, glm::vec4 color) {
        Image& image = UiTest::MakeImage(world, parent, "Image", size);
        auto* rect = image.GetRectTransform();
        // With both anchors and the pivot at the parent's bottom-left, anchoredPosition is the
        // element's own bottom-left corner and its size does not depend on the parent's.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = min;
        image.color = color;
        return image;
    }

    Text& AddText(GameObject& parent, glm::vec2 min, glm::vec2 size, const std::string& content, float fontSize) {
        GameObject& object = UiTest::MakeRect(world, parent, "Label", size).GetGameObject();
        auto* rect = object.GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = min;
        Text& text = object.AddComponent<Text>();
        text.text = content;
        text.fontSize = fontSize;
        text.alignment = Alignment::MiddleCenter;
        return text;
    }

    // Declared before the renderer and so destroyed after it. The renderer goes first, while the
    // static context still exists to release its GL objects.
    World world;
    GameObject* root = nullptr;
    std::unique_ptr<GlUiRenderer> renderer;
};

bool HasFontFile() { return std::filesystem::exists(GlUiRenderer::DefaultFontPath); }

} // namespace

TEST_F(GlUiRendererTest, RectangleLandsOnItsPixelsFromTheBottomLeft) {
    AddImage(*root, {20, 70}, {40, 30}, {1, 0, 0, 1}); // upper left quarter of the screen
    DrawFrame();
    // The right and top edges are exclusive: x runs from 20 to 20 + 40 - 1 = 59 and y from 70 to
    // 99. The four empty samples lie one pixel beyond each side.
    ExpectPixel(20, 70, {255, 0, 0, 255});
    ExpectPixel(59, 99, {255, 0, 0, 255});
    ExpectPixel(40, 85, {255, 0, 0, 255});
    ExpectPixel(19, 85, {0, 0, 0, 0});
    ExpectPixel(60, 85, {0, 0, 0, 0});
    ExpectPixel(40, 69, {0, 0, 0, 0});
    ExpectPixel(40, 100, {0, 0, 0, 0});
    // Exactly its 1200 pixels are covered: the edges do not bleed.
    int covered = 0;
    for (const Rgba& pixel : ReadAll()) covered += pixel.a > 0;
    EXPECT_EQ(covered, 40 * 30);
}

TEST_F(GlUiRendererTest, StillInterfaceIsDrawnAgainAndEachChangeShowsAtOnce) {
    Image& image = AddImage(*root, {20, 20}, {40, 30}, {1, 0, 0, 1});
    struct Step {
        glm::vec4 color;
        glm::vec2 position;
        Rgba expectedAtOldPlace;
    };
    // The steps share one renderer and depend on their order: each is compared with what the
    // renderer kept from the step before. The sampled pixel 40,35 is inside the rectangle only
    // while it stands at 20,20.
    const Step steps[] = {
        {{1, 0, 0, 1}, {20, 20}, {255, 0, 0, 255}}, // first frame
        {{1, 0, 0, 1}, {20, 20}, {255, 0, 0, 255}}, // nothing changed: the kept vertices
        {{0, 0, 1, 1}, {20, 20}, {0, 0, 255, 255}}, // new colour, same size of list
        {{0, 0, 1, 1}, {100, 20}, {0, 0, 0, 0}},    // moved away
        {{1, 0, 0, 1}, {20, 20}, {255, 0, 0, 255}}, // back to the first frame's look
    };
    for (const Step& step : steps) {
        image.color = step.color;
        image.GetRectTransform()->anchoredPosition = step.position;
        DrawFrame();
        ExpectPixel(40, 35, step.expectedAtOldPlace);
    }
    // The fourth step drew here, at x from 100 to 139. Nothing of it may remain after the move
    // back.
    ExpectPixel(120, 35, {0, 0, 0, 0});
}

TEST_F(GlUiRendererTest, WhatLiesUnderAFullScreenPanelIsNotDrawnAndShowsAgainWhenItGoes) {
    AddImage(*root, {20, 20}, {40, 30}, {1, 0, 0, 1});
    Image& cover = AddImage(*root, {0, 0}, {Width, Height}, {0, 0, 1, 1});
    AddImage(*root, {100, 20}, {20, 20}, {0, 1, 0, 1});
    DrawFrame();
    // Of three items, the red one is hidden and the blue panel needs no quad, which leaves only
    // the green one.
    EXPECT_EQ(Renderer().LastQuadCount(), 1) << "the red one under the panel is left out, the panel is a clear";
    ExpectPixel(40, 35, {0, 0, 255, 255});
    ExpectPixel(110, 30, {0, 255, 0, 255});
    // DrawFrame set the clear colour to zero, while clearing to the blue panel needs a blue of 1,
    // so reading 0 shows it was put back. Starting from ones keeps a query that wrote nothing from
    // passing.
    GLfloat clearColor[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    EXPECT_EQ(clearColor[2], 0.0f) << "the caller's clear colour is left as it was";
    cover.color.a = 0.5f;
    DrawFrame();
    EXPECT_EQ(Renderer().LastQuadCount(), 3);
    // Half blue over opaque red gives 128 of each, and alpha stays full because the red below is
    // opaque.
    ExpectPixel(40, 35, {128, 0, 128, 255}, 3);
}

// Asked before the frame, the interface tells whether the passes under it can be left out, and
// the frame it then draws is the one it looked at.
TEST_F(GlUiRendererTest, ItSaysWhenItHidesTheWholeFrameAndDrawsWhatItLookedAt) {
    Image& cover = AddImage(*root, {0, 0}, {Width, Height}, {0, 0, 1, 1});
    AddImage(*root, {100, 20}, {20, 20}, {0, 1, 0, 1});
    EXPECT_TRUE(Renderer().CoversWholeFrame(world, Width, Height));
    DrawFrame();
    ExpectPixel(40, 35, {0, 0, 255, 255});
    ExpectPixel(110, 30, {0, 255, 0, 255});
    cover.color.a = 0.5f;
    EXPECT_FALSE(Renderer().CoversWholeFrame(world, Width, Height));
    // Only the small green panel is left, which covers too little. The frame below must follow
    // this latest look, not the first one, so the blue is gone.
    cover.GetGameObject().SetActive(false);
    EXPECT_FALSE(Renderer().CoversWholeFrame(world, Width, Height));
    DrawFrame();
    ExpectPixel(40, 35, {0, 0, 0, 0});
}

TEST_F(GlUiRendererTest, GroupOpacityScalesWhatItCovers) {
    GameObject& faded = world.CreateObject("Faded", root);
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    // Inner sits inside Faded, so the opacities multiply: 0.5 * 0.5 = 0.25, or 64 of 255. Over a
    // transparent background colour and alpha fade alike, hence 64 in all four channels.
    GameObject& inner = world.CreateObject("Inner", &faded);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    AddImage(*root, {10, 10}, {30, 30}, {1, 1, 1, 1});
    AddImage(faded, {50, 10}, {30, 30}, {1, 1, 1, 1});
    AddImage(inner, {90, 10}, {30, 30}, {1, 1, 1, 1});
    // Over something already drawn, half opacity blends half of each.
    AddImage(*root, {130, 10}, {30, 30}, {0, 0, 1, 1});
    // Created after the blue square, so it is drawn on top and has something to blend with.
    GameObject& over = world.CreateObject("Over", root);
    over.AddComponent<CanvasGroup>().alpha = 0.5f;
    AddImage(over, {130, 10}, {30, 30}, {1, 0, 0, 1});
    DrawFrame();
    ExpectPixel(25, 25, {255, 255, 255, 255});
    ExpectPixel(65, 25, {128, 128, 128, 128});
    ExpectPixel(105, 25, {64, 64, 64, 64});
    ExpectPixel(145, 25, {128, 0, 128, 255});
}

TEST_F(GlUiRendererTest, RoundedCornersAreCutAndSpritesDrawUpright) {
    auto rounded = std::make_shared<Sprite>();
    rounded->cornerRadius = 10;
    AddImage(*root, {10, 10}, {60, 40}, {0, 1, 0, 1}).sprite = rounded;

    // Two rows, stored from the top: red over blue.
    auto picture = std::make_shared<Sprite>();
    picture->name = "flag";
    picture->width = 1;
    picture->height = 2;
    // Stretched over y from 10 to 89, the two rows meet at y = 50. The samples at 80 and 20 keep
    // well away from that seam, where filtering could mix the colours.
    picture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    AddImage(*root, {100, 10}, {40, 80}, {1, 1, 1, 1}).sprite = picture;
    AddImage(*root, {150, 10}, {40, 80}, {1, 1, 1, 1}).sprite = picture;

    DrawFrame();
    ExpectPixel(40, 30, {0, 255, 0, 255});
    ExpectPixel(10, 30, {0, 255, 0, 255}); // straight edge
    ExpectPixel(40, 10, {0, 255, 0, 255});
    EXPECT_EQ(ReadPixel(10, 10).a, 0);     // corners cut away
    EXPECT_EQ(ReadPixel(69, 49).a, 0);
    // The corner's circle is centred on 20,20 with radius 10. The middle of this pixel is 7.5 away
    // on both axes, about 10.6 in all, so it lies just outside.
    EXPECT_EQ(ReadPixel(12, 12).a, 0);
    ExpectPixel(120, 80, {255, 0, 0, 255});
    ExpectPixel(120, 20, {0, 0, 255, 255});

    // A picture is uploaded once, however many images show it and however many frames pass.
    DrawFrame();
    // The rounded sprite has no pixels of its own and adds no upload.
    EXPECT_EQ(Renderer().Textures().UploadCount(), 1u);
    EXPECT_EQ(Renderer().LastDrawCallCount(), 2); // the plain rectangle, then both pictures
}

TEST_F(GlUiRendererTest, TextDrawsInItsColoursInsideItsRectangle) {
    if (!HasFontFile()) GTEST_SKIP() << GlUiRenderer::DefaultFontPath << " is not installed";
    AddText(*root, {20, 30}, {160, 60}, "WWW<color=#00FF00>MMM</color>", 30).color = {1, 0, 0, 1};
    DrawFrame();
    ASSERT_TRUE(Renderer().HasFont());
    std::vector<Rgba> pixels = ReadAll();
    int red = 0, green = 0, outside = 0;
    int redRight = 0, greenLeft = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * Width + x];
            if (p.a == 0) continue;
            bool inside = x >= 20 && x < 180 && y >= 30 && y < 90;
            if (!inside) ++outside;
            // Only nearly solid pixels of a clear colour count; the soft edges of the letters
            // would blur the tally.
            if (p.a > 200 && p.r > 200 && p.g < 30) {
                ++red;
                // The text is centred on x = 100 and W and M are of similar width, so the colours
                // change near the middle. The one-tenth allowance below covers the difference.
                redRight += x >= 100;
            }
            if (p.a > 200 && p.g > 200 && p.r < 30) {
                ++green;
                greenLeft += x < 100;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    // The label colour comes first, the tagged part after it.
    EXPECT_LT(redRight, red / 10);
    EXPECT_LT(greenLeft, green / 10);

    // Letters and sizes first met in a later frame reach the screen too.
    Text& later = AddText(*root, {0, 0}, {200, 30}, "", 20);
    later.text = "<color=blue>Zyx</color>";
    later.fontSize = 23;
    DrawFrame();
    int blue = 0;
    for (const Rgba& p : ReadAll()) blue += p.b > 200 && p.r < 30 && p.g < 30 && p.a > 200;
    EXPECT_GT(blue, 30);
}

TEST_F(GlUiRendererTest, ScreenOfLabelledPanelsIsTwoDrawCalls) {
    if (!HasFontFile()) GTEST_SKIP() << GlUiRenderer::DefaultFontPath << " is not installed";
    for (int i = 0; i < 10; ++i) {
        // Panels are 11 high at a step of 12, so neighbours never touch and no panel overlaps
        // another row's label. That is what lets all panels join in one call and all labels in the
        // next.
        float y = static_cast<float>(i * 12);
        AddImage(*root, {0, y}, {200, 11}, {0.2f, 0.2f, 0.2f, 1});
        AddText(*root, {0, y}, {200, 11}, "Level " + std::to_string(i), 9);
    }
    DrawFrame();
    EXPECT_EQ(Renderer().LastDrawCallCount(), 2); // the panels, then the labels
    // Each label has seven characters, but the space makes no quad: 6 per label, 70 in total. Ten
    // rows keep the number to one digit.
    EXPECT_EQ(Renderer().LastQuadCount(), 10 + 10 * 6);
}

TEST_F(GlUiRendererTest, MissingFontIsReportedOnceAndOnlyTextIsLeftOut) {
    // Must exist before Initialize, which is where the missing font is reported. Initialize still
    // succeeds, since images can be drawn without a font.
    LogCapture log;
    GlUiRenderer::Options options;
    options.fontPath = "/nonexistent/fonts/Missing.ttf";
    GlUiRenderer withoutFont(options);
    std::string error;
    ASSERT_TRUE(withoutFont.Initialize(error)) << error;
    EXPECT_FALSE(withoutFont.HasFont());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("/nonexistent/fonts/Missing.ttf"));

    AddText(*root, {0, 0}, {200, 120}, "Play", 40);
    AddImage(*root, {10, 10}, {10, 10}, {1, 1, 0, 1});
    DrawFrame(withoutFont);
    DrawFrame(withoutFont);
    ExpectPixel(15, 15, {255, 255, 0, 255});
    int covered = 0;
    for (const Rgba& pixel : ReadAll()) covered += pixel.a > 0;
    // Just the 10 by 10 yellow square; a single drawn glyph would raise the count.
    EXPECT_EQ(covered, 100);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(GlUiRendererTest, BoldLabelsUseTheBoldFaceOrFallBackToTheRegularOne) {
    if (!HasFontFile() || !std::filesystem::exists(GlUiRenderer::DefaultBoldFontPath))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    Text& label = AddText(*root, {0, 20}, {200, 80}, "Level Complete", 24);
    // Adds up the alpha of the whole frame. The label is the only thing drawn, so the sum measures
    // how heavy its strokes are.
    auto ink = [] {
        int sum = 0;
        for (const Rgba& pixel : ReadAll()) sum += pixel.a;
        return sum;
    };
    DrawFrame();
    int regular = ink();
    label.IsBold = true;
    DrawFrame();
    ASSERT_TRUE(Renderer().HasBoldFont());
    EXPECT_GT(ink(), regular * 11 / 10); // heavier strokes
    EXPECT_EQ(Renderer().LastDrawCallCount(), 1);

    LogCapture log;
    GlUiRenderer::Options options;
    options.boldFontPath = "/nonexistent/fonts/Bold.ttf";
    GlUiRenderer withoutBold(options);
    std::string error;
    ASSERT_TRUE(withoutBold.Initialize(error)) << error;
    EXPECT_EQ(log.Count("/nonexistent/fonts/Bold.ttf"), 1);
    DrawFrame(withoutBold);
    // Exact equality is right here: the label is still marked bold, but the same regular glyphs in
    // the same places give the same sum.
    EXPECT_EQ(ink(), regular);
}

// A painted picture costs nothing until it is drawn, is painted once, and gives its pixels back
// once the texture holds them.
TEST_F(GlUiRendererTest, PaintedSpritesArePaintedWhenFirstDrawnAndThenLetGo) {
    int paints = 0;
    auto painted = std::make_shared<Sprite>();
    painted->name = "painted";
    painted->width = 1;
    painted->height = 2;
    // Counts its calls and returns two rows of one pixel each, stored from the top: red, then
    // blue.
    painted->painter = [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
    };
    Image& image = AddImage(*root, {100, 10}, {40, 80}, {1, 1, 1, 1});
    // Switched off before the sprite is attached, so the first frame has the painter within reach
    // but nothing to draw with it.
    image.GetGameObject().SetActive(false);
    image.sprite = painted;
    DrawFrame();
    EXPECT_EQ(paints, 0);

    image.GetGameObject().SetActive(true);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(painted->pixels.empty());
    ExpectPixel(120, 80, {255, 0, 0, 255});
    ExpectPixel(120, 20, {0, 0, 255, 255});
}

TEST_F(GlUiRendererTest, WarmUpTouchesNoPixelAndLeavesTheNextFrameRight) {
    AddImage(*root, {20, 70}, {40, 30}, {1, 0, 0, 1});
    glViewport(0, 0, Width, Height);
    // Blue differs from both the red rectangle and the transparent clear of DrawFrame, so anything
    // drawn by creating the renderer or by WarmUp would show up in the exact comparison below.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Renderer().WarmUp();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const Rgba& pixel : ReadAll()) ASSERT_EQ(pixel, (Rgba{0, 0, 255, 255}));
    // Taken after WarmUp and compared after the first real frame: an equal count means that frame
    // had no shader left to build.
    const std::uint64_t built = Engine::Backend::GlShader::BuildCount();
    DrawFrame();
    ExpectPixel(40, 85, {255, 0, 0, 255});
    ExpectPixel(19, 85, {0, 0, 0, 0});
    EXPECT_EQ(Engine::Backend::GlShader::BuildCount(), built);
}
