/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rects.
 * Setters and pointer input meet in Apply, which refuses non-finite input, clamps, rounds, stores
 * and updates the visuals. SetValue raises the event after that, so listeners find the new value
 * and anchors in place. Reads clamp again because the public range fields can change without going
 * through Apply.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

// A range given upside down is read the right way round rather than pinning every value.
float Slider::Low() const { return std::min(minValue, maxValue); }
float Slider::High() const { return std::max(minValue, maxValue); }

float Slider::Value() const { return std::clamp(value, Low(), High()); }

float Slider::NormalizedValue() const {
    float span = maxValue - minValue;
    // An empty range would divide by zero and an infinite one would give no usable fraction, so
    // both count as the start.
    if (span == 0.0f || !std::isfinite(span)) return 0.0f;
    // The signed span keeps 0 at minValue even when the range is upside down: from 10 to 0, a
    // value of 8 gives -2 / -10 = 0.2.
    return std::clamp((Value() - minValue) / span, 0.0f, 1.0f);
}

bool Slider::Apply(float newValue) {
    if (!std::isfinite(newValue)) {
        Log::Error("Slider '" + GetGameObject().name + "': value " + std::to_string(newValue) +
                   " is not a number; keeping " + std::to_string(Value()));
        return false;
    }
    float clamped = std::clamp(newValue, Low(), High());
    // Rounding can leave the range, so the result is held to the whole numbers inside it: in 0.5
    // to 2.6, 2.6 rounds to 3 and comes back to 2. A range such as 0.2 to 0.8 contains none, and
    // the value stays unrounded.
    if (wholeNumbers && std::ceil(Low()) <= std::floor(High()))
        clamped = std::clamp(std::round(clamped), std::ceil(Low()), std::floor(High()));
    // Read before the store, and through Value(), so the comparison is with what callers could see
    // rather than a raw value outside a changed range.
    float before = Value();
    value = clamped;
    UpdateVisuals();
    return clamped != before;
}

void Slider::SetValue(float newValue) {
    if (Apply(newValue)) onValueChanged.Raise(Value());
}

void Slider::SetValueWithoutNotify(float newValue) { Apply(newValue); }

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && canvasGroups.IsInteractable(GetGameObject());
}

void Slider::OnPointerDown(const PointerEventData& event) {
    // A press that is refused also clears the flag, so the drags that follow it are ignored.
    IsDragging = IsInteractable();
    if (IsDragging) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    // Checked again on each drag because the slider can stop being interactable while held.
    if (IsDragging && IsInteractable()) SetFromPointer(event.position);
}

void Slider::SetFromPointer(glm::vec2 pixel) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    UiRect screen = rect->ScreenRect();
    bool isHorizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    int axis = isHorizontal ? 0 : 1;
    float length = screen.max[axis] - screen.min[axis];
    if (length <= 0.0f) return;
    float t = std::clamp((pixel[axis] - screen.min[axis]) / length, 0.0f, 1.0f);
    // Pixels grow rightwards and upwards, so the other two directions are flipped: RightToLeft
    // over 100 to 300, pressed at 250, turns 0.75 into 0.25.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnEnable() {
    // A drag interrupted by disabling must not resume without a new press.
    IsDragging = false;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool isHorizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool isReversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = isHorizontal ? 0 : 1;
    int across = 1 - axis;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[across] = 0.0f;
        fill->anchorMax[across] = 1.0f;
        // Only anchors are written, so sizeDelta and anchoredPosition keep acting as margins.
        // Reversed with t at 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75.
        fill->anchorMin[axis] = isReversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = isReversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = isReversed ? 1.0f - t : t;
        handle->anchorMin[across] = 0.0f;
        handle->anchorMax[across] = 1.0f;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

} // namespace Engine
