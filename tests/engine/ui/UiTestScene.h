/*
 * Builds small UI scenes for the tests and gives them a tap and a rectangle comparison. MakeImage
 * rests on MakeRect, which needs a parent object, usually one from MakeCanvas. The references
 * handed back belong to objects in the given World, so they must not be used after it is gone.
 */
#pragma once
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UiTest {

// A canvas at the reference resolution (scale 1 on the default 1080 x 1920 screen).
inline Engine::Canvas& MakeCanvas(Engine::World& world, const std::string& name = "Canvas", int sortOrder = 0) {
    Engine::GameObject& object = world.CreateObject(name);
    Engine::Canvas& canvas = object.AddComponent<Engine::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

// A fixed-size element centred on its anchor point, offset by `position`.
inline Engine::RectTransform& MakeRect(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                       glm::vec2 size, glm::vec2 position = {0, 0}) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // This is the full size only while both anchors coincide; a test that spreads the anchors has
    // to set sizeDelta again.
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// Returns the image, not the rectangle; callers reach the latter through GetRectTransform.
inline Engine::Image& MakeImage(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                glm::vec2 size, glm::vec2 position = {0, 0}) {
    auto& rect = MakeRect(world, parent, name, size, position);
    return rect.GetGameObject().AddComponent<Engine::Image>();
}

// A press and a release at one pixel, one frame each.
inline void Tap(Engine::World& world, glm::vec2 pixel) {
    auto& input = world.Service<Engine::Input>();
    input.FeedPointerDown(pixel);
    // The step between the two feeds puts press and release in different frames.
    world.Step(1.0f / 60);
    input.FeedPointerUp(pixel);
    world.Step(1.0f / 60);
}

// Compares edge by edge with EXPECT, so one failure still reports the other edges.
inline void ExpectRectNear(const Engine::UiRect& actual, const Engine::UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

} // namespace UiTest
