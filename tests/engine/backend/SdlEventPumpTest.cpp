/*
 * Hands made-up SDL events to the event pump and checks what reaches the world's Input and the
 * focused text field. Pointer and key events show in Input after the next world step, so those
 * tests feed events, step, then look. Text typed into a focused field arrives during Handle
 * itself, with no step between. The fixture's window has two drawable pixels to each window unit,
 * so a missed conversion shows up as a wrong position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiTestScene.h"

namespace {

using Engine::Input;
using Engine::Key;
using Engine::Backend::SdlEventPump;

// Positions are in window units from the top left, as SDL reports the mouse. The defaults describe
// the left button of an ordinary mouse.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, measured from the top left,
// not in window units like the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A high-DPI window: 540 x 960 window units drawn with 1080 x 1920 pixels.
struct SdlEventPumpTest : ::testing::Test {
    Engine::World world;
    SdlEventPump pump{world};
    void SetUp() override { pump.SetSizes({540, 960}, {1080, 1920}); }
    Input& input() { return world.Service<Input>(); }
};

TEST_F(SdlEventPumpTest, MouseIsInDrawablePixelsFromTheBottomLeft) {
    EXPECT_TRUE(pump.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 60)));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerPressed());
    // Both axes are doubled, then y is flipped: 100 becomes 200, and 60 from the top becomes 120
    // from the top, which is 1800 from the bottom.
    EXPECT_EQ(input().PointerPosition(), glm::vec2(200.0f, 1920.0f - 120.0f));
    // The way back undoes both steps: 1800 from the bottom is 120 pixels from the top, or 60
    // window units.
    EXPECT_EQ(pump.PixelToWindow(input().PointerPosition()), glm::vec2(100.0f, 60.0f));
    pump.Handle(Button(SDL_MOUSEBUTTONUP, 100, 60));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerReleased());
}

TEST_F(SdlEventPumpTest, OnlyTheLeftButtonAndRealMicePress) {
    pump.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    // SDL's mouse copy of a touch: the finger event carries the press instead.
    pump.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input().IsPointerPressed());
}

TEST_F(SdlEventPumpTest, FirstTouchIsThePointerUntilItLifts) {
    pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    pump.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)); // a second finger is ignored
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerPressed());
    // 0.25 of 1080 is 270. 0.75 of 1920 is 1440 from the top, which is 480 from the bottom.
    EXPECT_EQ(input().PointerPosition(), glm::vec2(270.0f, 480.0f));
    // The pointer belongs to finger 7, so finger 8 lifting must not release it.
    pump.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerHeld());
    pump.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerReleased());
    // Once it has lifted, the next finger down takes over.
    pump.Handle(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsPointerPressed());
    // Finger 8, ignored before, now drives the pointer. Its (0, 1) is the bottom left corner of
    // the window, the origin of pointer positions.
    EXPECT_EQ(input().PointerPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(SdlEventPumpTest, KeysMapOnceAPressAndRepeatsAreDropped) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_t;
    pump.Handle(e);
    e.key.repeat = 1;
    pump.Handle(e);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input().IsKeyPressed(Key::T));
    // Both key events were fed before the first step. Had the repeat been taken as a new press, it
    // could surface in this second frame.
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input().IsKeyPressed(Key::T));

    // Keypad Enter shares Key::Return, and a key without a mapping, such as F5, gives Key::None.
    const std::pair<SDL_Keycode, Key> table[]{{SDLK_a, Key::A},        {SDLK_z, Key::Z},         {SDLK_0, Key::Digit0},
                                              {SDLK_9, Key::Digit9},   {SDLK_SPACE, Key::Space}, {SDLK_KP_ENTER, Key::Return},
                                              {SDLK_ESCAPE, Key::Escape}, {SDLK_DOWN, Key::Down}, {SDLK_F5, Key::None}};
    for (auto [sdl, key] : table) EXPECT_EQ(SdlEventPump::MapKey(sdl), key) << sdl;
}

TEST_F(SdlEventPumpTest, EventsThatAreNotInputAreLeftToTheCaller) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // A false result tells the caller that the pump has not used the event and that it may act on
    // it.
    EXPECT_FALSE(pump.Handle(e));
}

} // namespace

namespace {

TEST_F(SdlEventPumpTest, TypingGoesToTheFocusedTextField) {
    Engine::Canvas& canvas = UiTest::MakeCanvas(world);
    Engine::GameObject& box = UiTest::MakeRect(world, canvas.GetGameObject(), "Field", {400, 80}).GetGameObject();
    Engine::InputField& field = box.AddComponent<Engine::InputField>();
    auto typed = [&](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL keeps the text in a fixed array inside the event, so snprintf cuts longer text to
        // fit and still ends it with a zero.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        pump.Handle(e);
    };
    auto key = [&](SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        pump.Handle(e);
    };
    typed("7"); // nothing in focus yet: dropped
    EXPECT_EQ(field.text, "");
    world.Service<Engine::EventSystem>().SetFocusedField(&field);
    typed("ab");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, 1); // a held Backspace keeps deleting
    typed("xy");
    // The first Backspace takes the b and the repeat takes the a, so just the later xy is left.
    // Repeats are dropped for Input's key presses but must still reach a focused field.
    EXPECT_EQ(field.text, "xy");
    std::vector<std::string> ends;
    field.onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
    // Return ends the editing: it raises onEndEdit once with the final text and takes the focus
    // away, all within Handle.
    key(SDLK_RETURN);
    EXPECT_EQ(ends, std::vector<std::string>{"xy"});
    EXPECT_FALSE(field.IsFocused());
}

} // namespace
