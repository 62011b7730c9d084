#include "content/CaptureCursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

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

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance in pixels to the arrow placed at the picture's margin: negative inside.
float ArrowDistance(glm::vec2 p) {
    bool inside = false;
    float nearest = 1e9f;
    for (size_t i = 0, j = Arrow.size() - 1; i < Arrow.size(); j = i++) {
        const glm::vec2 a = Arrow[i] * PixelsPerUnit + Margin;
        const glm::vec2 b = Arrow[j] * PixelsPerUnit + Margin;
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

Engine::SpritePtr DrawArrow() {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = "CaptureCursor";
    sprite->width = Width;
    sprite->height = Height;
    sprite->pixels.resize(static_cast<size_t>(Width * Height * 4));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Coverage of fill, outline and shadow over the pixel's samples.
            glm::vec4 sum{0.0f};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const glm::vec2 p{float(x) + (float(sx) + 0.5f) / Samples, float(y) + (float(sy) + 0.5f) / Samples};
                    const float d = ArrowDistance(p);
                    glm::vec4 colour{0.0f};
                    if (d < -OutlineWidth) colour = Fill;
                    else if (d < 0.0f) colour = Outline;
                    else if (ArrowDistance(p - ShadowOffset) < 0.0f) colour = glm::vec4(0.0f, 0.0f, 0.0f, ShadowAlpha);
                    // Colours summed weighted by their opacity, so the soft edges do not darken.
                    sum += glm::vec4(glm::vec3(colour) * colour.a, colour.a);
                }
            sum /= float(Samples * Samples);
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* out = &sprite->pixels[static_cast<size_t>((y * Width + x) * 4)];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.a, 0.0f, 1.0f) * 255.0f));
        }
    return sprite;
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
