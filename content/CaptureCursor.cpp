#include "content/CaptureCursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/PictureKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Sortwell {

namespace {

// The arrow's outline in its own units (x right, y down), tip first.
constexpr std::array<glm::vec2, 7> Arrow{{{0.0f, 0.0f},
                                          {0.0f, 15.5f},
                                          {3.6f, 12.2f},
                                          {6.2f, 18.0f},
                                          {8.6f, 16.9f},
                                          {6.1f, 11.3f},
                                          {11.0f, 11.3f}}};
constexpr float PixelsPerUnit = 4.4f;
// Room around the arrow for the outline's soft edge (left, top) and the shadow (right, bottom).
constexpr float Margin = 2.0f;
constexpr glm::vec2 ShadowOffset{2.5f, 3.5f};
constexpr float OutlineWidth = 3.0f; // pixels, inside the arrow's edge
constexpr int Width = 56;
constexpr int Height = 88;
constexpr int Samples = 4; // per axis, for smooth edges

constexpr glm::vec4 Fill{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Outline{0.09f, 0.10f, 0.16f, 1.0f};
constexpr float ShadowAlpha = 0.35f;

// Signed distance in pixels to the arrow placed at the picture's margin: negative inside.
float ArrowDistance(glm::vec2 p) {
    static const std::vector<glm::vec2> corners = [] {
        std::vector<glm::vec2> placed;
        for (const glm::vec2 corner : Arrow) placed.push_back(corner * PixelsPerUnit + Margin);
        return placed;
    }();
    return PictureKit::Outline(p, corners);
}

Engine::SpritePtr DrawArrow() {
    return PictureKit::Paint("CaptureCursor", Width, Height, Samples, [](glm::vec2 p) {
        const float d = ArrowDistance(p);
        if (d < -OutlineWidth) return Fill;
        if (d < 0.0f) return Outline;
        if (ArrowDistance(p - ShadowOffset) < 0.0f) return glm::vec4(0.0f, 0.0f, 0.0f, ShadowAlpha);
        return glm::vec4(0.0f);
    });
}

} // namespace

Engine::SpritePtr CaptureCursor::Picture() {
    static const Engine::SpritePtr picture = DrawArrow();
    return picture;
}

float CaptureCursor::TipX() { return Margin; }

CursorController& CaptureCursor::AddTo(Engine::World& world, Engine::GameObject& canvasObject) {
    auto& controller = world.CreateObject("CursorController", &canvasObject).AddComponent<CursorController>();
    controller.cursorTexture = Picture();
    // The hot spot is the arrow's tip, a margin in from the left edge.
    controller.offsetX = TipX() / 10.0f;
    return controller;
}

CursorController* CaptureCursor::AddTo(Engine::World& world, UISystems::UIManager& ui) {
    Engine::CanvasGroup* screen = ui.GAME.Get();
    Engine::GameObject* canvas = screen ? screen->GetGameObject().Parent() : nullptr;
    if (!canvas || !canvas->GetComponent<Engine::Canvas>()) {
        Engine::Log::Error("CaptureCursor: the UI manager's screens are not on a canvas; no capture pointer is added");
        return nullptr;
    }
    return &AddTo(world, *canvas);
}

} // namespace Sortwell
