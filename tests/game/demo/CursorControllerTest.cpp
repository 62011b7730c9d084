#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/demo/CursorController.h"

using Sortwell::CursorController;

namespace {

constexpr float Frame = 1.0f / 60.0f;

Engine::SpritePtr Picture(int width, int height) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->pixels.assign(static_cast<size_t>(width * height * 4), 255);
    return sprite;
}

// A portrait canvas scaled with the screen's width, and the controller on an object under it.
class CursorControllerTest : public ::testing::Test {
protected:
    CursorController& Build(glm::ivec2 screen = {540, 960}, float normalScale = 1.0f, float offsetX = 2.0f) {
        world.SetScreenSize(screen.x, screen.y);
        world.Build([&] {
            canvasObject = &world.CreateObject("Canvas");
            auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
            canvas.referenceResolution = {1080.0f, 1920.0f};
            canvas.matchWidthOrHeight = 0.0f;
            controller = &world.CreateObject("CursorController", canvasObject).AddComponent<CursorController>();
            controller->cursorTexture = picture;
            controller->normalScale = normalScale;
            controller->offsetX = offsetX;
        });
        world.Step(Frame);
        return *controller;
    }
    Engine::Input& Input() { return world.Service<Engine::Input>(); }
    Engine::GameObject& Cursor() { return controller->cursorRect->GetGameObject(); }
    float Alpha() { return controller->_canvasGroup->alpha; }
    void PressKey(Engine::Key key) {
        Input().FeedKeyDown(key);
        world.Step(Frame);
    }
    void Click(glm::vec2 pixel) {
        Input().FeedPointerDown(pixel);
        Input().FeedPointerUp(pixel);
        world.Step(Frame);
    }

    Engine::World world;
    Engine::SpritePtr picture = Picture(40, 60);
    Engine::GameObject* canvasObject = nullptr;
    CursorController* controller = nullptr;
};

TEST_F(CursorControllerTest, BuildsAHiddenPointerOnTheCanvasThatNeverTakesThePointer) {
    CursorController& c = Build({540, 960}, 1.5f);
    ASSERT_TRUE(c.cursorRect);
    Engine::GameObject& cursor = Cursor();
    EXPECT_EQ(cursor.name, "CustomCursor");
    EXPECT_EQ(cursor.Parent(), canvasObject);
    EXPECT_EQ(c.cursorRect->pivot, glm::vec2(0.5f));
    EXPECT_EQ(c.cursorRect->sizeDelta, glm::vec2(60.0f, 90.0f));
    EXPECT_EQ(c._size, glm::vec2(60.0f, 90.0f));
    const auto* image = cursor.GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, picture);
    EXPECT_FALSE(image->IsPointerTarget);
    ASSERT_TRUE(c._canvasGroup);
    EXPECT_EQ(c._canvasGroup.Get(), cursor.GetComponent<Engine::CanvasGroup>());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Engine::CanvasGroup::IsBlockingPointerFor(cursor));
}

// The hot spot (offsetX tenths of a texture pixel from the left edge, on the top edge) lands on
// the pointer whatever the screen's size and the canvas scale that comes with it.
TEST_F(CursorControllerTest, TheHotSpotFollowsThePointerOnEveryScreenSize) {
    struct Case {
        glm::ivec2 screen;
        float normalScale;
        float offsetX;
        glm::vec2 pointer;
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f, 2.0f, {300.0f, 800.0f}}, // canvas scale 1
        {{540, 960}, 1.0f, 2.0f, {100.0f, 700.0f}},   // scale 0.5
        {{1440, 2560}, 2.0f, 0.5f, {1200.0f, 50.0f}}, // scale 4/3, a bigger picture
        {{720, 1280}, 1.0f, 45.0f, {360.0f, 640.0f}}, // the hot spot far to the left of the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        world.DestroySceneObjects();
        world.Step(Frame);
        Build(c.screen, c.normalScale, c.offsetX);
        const float scale = float(c.screen.x) / 1080.0f;
        Input().FeedPointerMove(c.pointer);
        world.Step(Frame);
        const Engine::UiRect rect = controller->cursorRect->ScreenRect();
        EXPECT_NEAR(rect.Size().x, 40.0f * c.normalScale * scale, 1e-3f);
        EXPECT_NEAR(rect.Size().y, 60.0f * c.normalScale * scale, 1e-3f);
        EXPECT_NEAR(rect.min.x + 10.0f * c.offsetX * c.normalScale * scale, c.pointer.x, 1e-2f);
        EXPECT_NEAR(rect.max.y, c.pointer.y, 1e-2f);

        // And again after the pointer moved on.
        Input().FeedPointerMove(c.pointer + glm::vec2(-30.0f, 20.0f));
        world.Step(Frame);
        EXPECT_NEAR(controller->cursorRect->ScreenRect().max.y, c.pointer.y + 20.0f, 1e-2f);
    }
}

TEST_F(CursorControllerTest, KeyCShowsThePointerAndASecondPressHidesIt) {
    Build();
    PressKey(Engine::Key::A);
    EXPECT_EQ(Alpha(), 0.0f) << "only C toggles";
    PressKey(Engine::Key::C);
    EXPECT_EQ(Alpha(), 1.0f);
    world.Step(Frame);
    EXPECT_EQ(Alpha(), 1.0f) << "one press toggles once";
    PressKey(Engine::Key::C);
    EXPECT_EQ(Alpha(), 0.0f);
    // A fade from outside left it part-way: C hides it rather than showing it.
    controller->_canvasGroup->alpha = 0.3f;
    PressKey(Engine::Key::C);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(CursorControllerTest, APressPulsesOnceAndAPressDuringThePulseStartsNoOther) {
    Build();
    Click({200.0f, 300.0f});
    EXPECT_TRUE(controller->IsClicked);
    world.RunFor(0.05f);
    EXPECT_NE(Cursor().LocalScale(), glm::vec3(1.0f)) << "the pulse squeezes the picture";

    // A second press half-way: had it started a pulse of its own, that one would run on past the
    // first's end from a squeezed start, and leave the picture at the wrong size.
    Click({200.0f, 300.0f});
    world.RunFor(0.2f - 0.05f - 2 * Frame + 0.02f);
    EXPECT_FALSE(controller->IsClicked);
    EXPECT_EQ(Cursor().LocalScale(), glm::vec3(1.0f));

    // Once it is over, the next press pulses again.
    Click({200.0f, 300.0f});
    EXPECT_TRUE(controller->IsClicked);
    world.RunFor(0.25f);
    EXPECT_FALSE(controller->IsClicked);
    EXPECT_EQ(Cursor().LocalScale(), glm::vec3(1.0f));
}

TEST_F(CursorControllerTest, MissingPictureOrCanvasIsReportedAndNothingBreaks) {
    Engine::LogCapture log;
    picture = nullptr;
    CursorController& plain = Build();
    EXPECT_EQ(plain._size, glm::vec2(48.0f));
    EXPECT_TRUE(log.Contains("cursorTexture is not set"));

    auto& lone = world.CreateObject("Lone").AddComponent<CursorController>();
    world.Step(Frame);
    EXPECT_FALSE(lone.cursorRect);
    EXPECT_TRUE(log.Contains("no pointer is shown"));
    Input().FeedKeyDown(Engine::Key::C);
    Input().FeedPointerDown({10.0f, 10.0f});
    world.Step(Frame);
    EXPECT_FALSE(lone.IsClicked);
}

} // namespace
