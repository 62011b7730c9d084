/*
 * Presses and drags a slider with fed pointer input, or sets it from code, and checks its value,
 * its fill rect and its change notices. A pointer position is turned into a fraction of the track,
 * mapped to the range and, if asked for, rounded to a whole number. The scene's helpers feed one
 * event and step one frame, so a value can be read straight after a call.
 */
#include <limits>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

using namespace Engine;

namespace {

// A 400-wide slider centred on the default screen: x from 340 to 740.
struct SliderScene {
    // World comes first because the members below are made from it, in the order they are
    // declared.
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    Image& track = UiTest::MakeImage(world, canvas.GetGameObject(), "Bar", {400, 40});
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = UiTest::MakeRect(world, track.GetGameObject(), "Fill", {0, 0});
    std::vector<float> changes;
    Input& input = world.Service<Input>();
    SliderScene() {
        slider.fillRect = &fill;
        slider.onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    void Press(float x) {
        input.FeedPointerDown({x, 960});
        world.Step(1.0f / 60);
    }
    void Drag(float x, float y = 960) {
        input.FeedPointerMove({x, y});
        world.Step(1.0f / 60);
    }
    void Release() {
        // Releasing at the last pointer position keeps the release from adding a movement of its
        // own.
        input.FeedPointerUp(input.PointerPosition());
        world.Step(1.0f / 60);
    }
};

} // namespace

TEST(Slider, PressAndDragSetTheValueAlongTheRectAndClamp) {
    SliderScene s;
    // (440 - 340) / 400 = 0.25, and 640 in the next drag gives 300 / 400 = 0.75.
    s.Press(440);
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.25f);
    s.Drag(640, 1500); // leaving the rect vertically keeps the drag going
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.75f);
    s.Drag(5000);
    EXPECT_FLOAT_EQ(s.slider.Value(), 1.0f);
    s.Drag(-50);
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.0f);
    s.Release();
    s.Drag(600); // moves after the release do nothing
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.0f);
    EXPECT_EQ(s.changes, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.0f}));
    // At value 0 the fill has no width and sits on the left edge; at 0.5 it reaches 340 + 200 =
    // 540.
    UiTest::ExpectRectNear(s.fill.ScreenRect(), {{340, 940}, {340, 980}});

    s.slider.SetValue(0.5f);
    UiTest::ExpectRectNear(s.fill.ScreenRect(), {{340, 940}, {540, 980}});
}

TEST(Slider, ReversedRangesAndWholeNumbers) {
    SliderScene s;
    s.slider.direction = SliderDirection::RightToLeft;
    s.slider.minValue = 0;
    s.slider.maxValue = 10;
    s.slider.wholeNumbers = true;
    s.Press(440); // a quarter from the left is three quarters from the right
    // (740 - 440) / 400 = 0.75 of the range is 7.5, which rounds to 8. The normalized value
    // follows the rounded one, so it reads 0.8 and not 0.75.
    EXPECT_FLOAT_EQ(s.slider.Value(), 8.0f);
    EXPECT_FLOAT_EQ(s.slider.NormalizedValue(), 0.8f);
}

TEST(Slider, SetValueClampsNotifiesOnChangeOnlyAndRefusesNaN) {
    SliderScene s;
    s.slider.SetValue(2.0f);
    s.slider.SetValue(1.5f); // still 1 after clamping: no second notice
    s.slider.SetValue(-1.0f);
    // Changes the value without a notice, so 0.4 is missing from the list below.
    s.slider.SetValueWithoutNotify(0.4f);
    EXPECT_EQ(s.changes, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.4f);

    LogCapture log;
    // NaN compares false with both limits, so clamping can't be relied on to catch it. The call
    // must keep the old value and log a message that names the slider's object.
    s.slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.slider.Value(), 0.4f);
    EXPECT_TRUE(log.Contains("Slider 'Bar'"));
}

TEST(Slider, NotInteractableIgnoresThePointer) {
    for (bool viaGroup : {false, true}) {
        SCOPED_TRACE(viaGroup ? "group" : "own flag");
        SliderScene s;
        if (viaGroup) s.canvas.GetGameObject().AddComponent<CanvasGroup>().interactable = false;
        else s.slider.interactable = false;
        s.Press(640);
        s.Drag(700);
        // The value stays at its start of 0, though a press at 640 would otherwise give 0.75.
        EXPECT_FLOAT_EQ(s.slider.Value(), 0.0f);
        EXPECT_TRUE(s.changes.empty());
    }
}
