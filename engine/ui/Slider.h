#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set from code or by pressing and dragging the pointer
// along the slider's rect. The value shows through fillRect (stretched from the start edge to
// the value) and handleRect (placed at the value), both children of the slider.
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    // The value, kept inside the current range even if the range changed since it was set.
    float Value() const;
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    // Clamps to the range (and rounds with wholeNumbers); raises onValueChanged when the value
    // changes. A value that is not a number is refused with an error line.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    void SetNormalizedValue(float normalized);

    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    float value = 0.0f;
    bool IsDragging = false;
    bool Apply(float newValue); // true when the value changed
    void SetFromPointer(glm::vec2 pixel);
    void UpdateVisuals();
    float Low() const;
    float High() const;
    CanvasGroupChain canvasGroups;
};

} // namespace Engine
