/*
 * Builds a pointer picture under the parent of its own object and moves it to the input position
 * on every update. Start creates the object with its image and canvas group and stores the size
 * that CursorPixel needs to work out the centre. Update then moves it, starts a pulse on a press
 * and switches the group's alpha on the C key. If Start finds no parent, the references stay empty
 * and the later steps skip the missing pointer.
 */
#include "game/demo/CursorController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Sortwell {

namespace {

// The pulse on a press: a quick squeeze that swings back twice.
constexpr glm::vec3 PulsePunch{-0.2f, -0.2f, -0.2f};
constexpr float PulseSeconds = 0.2f;
constexpr int PulseSwings = 2;
constexpr float PulseElasticity = 1.0f;
// Without a picture the pointer is a plain square of this many reference units.
constexpr float PlainSide = 48.0f;

} // namespace

void CursorController::Start() {
    Engine::GameObject* canvas = GetGameObject().Parent();
    if (!canvas) {
        Engine::Log::Error("CursorController on " + GetGameObject().name +
                           ": the object has no parent to carry the pointer (it belongs under the canvas's "
                           "object); no pointer is shown");
        return;
    }
    Engine::GameObject& object = GetWorld().CreateObject("CustomCursor", canvas);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    auto& image = object.AddComponent<Engine::Image>();
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    cursorRect = &rect;
    _canvasGroup = &group;
    group.alpha = 0.0f;
    // The pointer shows where a press goes; it must never be what the press lands on.
    group.blocksPointer = false;
    group.interactable = false;
    image.IsPointerTarget = false;
    image.sprite = cursorTexture;

    glm::vec2 textureSize{PlainSide};
    if (cursorTexture && cursorTexture->width > 0 && cursorTexture->height > 0)
        textureSize = {static_cast<float>(cursorTexture->width), static_cast<float>(cursorTexture->height)};
    else
        Engine::Log::Error("CursorController on " + GetGameObject().name +
                           ": cursorTexture is not set; the pointer is a plain square");
    // Both anchors share one point, so sizeDelta alone is the full size: a 64 by 32 picture at
    // normalScale 0.5 becomes 32 by 16.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = normalScale * textureSize;
    _size = rect.sizeDelta;
}

// With a size of 1000 by 600, offsetX 45 and normalScale 1, the offset is 500 - 450 = 50 across
// and -300 up. At a unitScale of 2, a pointer at (400, 700) puts the centre at (500, 100).
glm::vec2 CursorController::CursorPixel(glm::vec2 pointer) const {
    const glm::vec2 offset{_size.x / 2.0f - 10.0f * offsetX * normalScale, -_size.y / 2.0f};
    glm::vec2 unitScale{1.0f};
    if (const Engine::RectTransform* rect = cursorRect.Get())
        if (const Engine::GameObject* parent = rect->GetGameObject().Parent())
            unitScale = Engine::RectTransform::PlacementOf(*parent).unitScale;
    return pointer + offset * unitScale;
}

void CursorController::Update() {
    const Engine::Input& input = GetWorld().Service<Engine::Input>();
    if (Engine::RectTransform* rect = cursorRect.Get()) rect->SetScreenPosition(CursorPixel(input.PointerPosition()));

    // A pulse stopped from outside never reports its end; it is over all the same.
    if (IsClicked && !pulse.IsPlaying()) IsClicked = false;
    // A press during a running pulse is ignored, so punches never stack on a scale that is already
    // changed.
    if (input.IsPointerPressed() && !IsClicked) Pulse();

    if (input.IsKeyPressed(Engine::Key::C))
        if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->alpha = group->alpha > 0.0f ? 0.0f : 1.0f;
}

void CursorController::Pulse() {
    Engine::RectTransform* rect = cursorRect.Get();
    if (!rect) return;
    IsClicked = true;
    // The tween runs on the pointer's object, not on this one, so its callback holds a Ref and
    // checks it before touching the flag.
    pulse = Engine::Tweens::PunchScale(rect->GetGameObject(), PulsePunch, PulseSeconds, PulseSwings, PulseElasticity)
                .OnComplete([self = Engine::Ref<CursorController>(this)] {
                    if (CursorController* controller = self.Get()) controller->IsClicked = false;
                });
}

} // namespace Sortwell
