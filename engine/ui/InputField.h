#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

namespace Engine {

enum class InputContentType {
    Standard,      // any text
    IntegerNumber, // digits with an optional leading minus
    DecimalNumber, // as IntegerNumber, plus one decimal point
};

// An editable line of text. A click focuses it (through the EventSystem); while focused, the
// platform's keyboard reaches it through TypeText, and Submit or a press elsewhere ends the
// edit. What is typed is filtered by the content type and the character limit.
class InputField : public Component, public PointerHandler {
public:
    // Read freely; write through SetText / SetTextWithoutNotify so the filter applies and the
    // label follows.
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    // Longest text in characters (not bytes); 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    // The label that shows the text, and the one shown instead while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Shown after the text while the field is focused, so the player sees where typing goes;
    // empty for none. The placeholder gives way to it.
    std::string caret = "|";

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    // Replaces the text (filtered); raises onValueChanged when it changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    // Typed input while focused: characters are appended when the content type allows them;
    // '\b' removes the last character and '\n' or '\r' submits. Ignored while not focused.
    void TypeText(std::string_view typed);
    // Ends editing: drops the focus and raises onEndEdit with the text. Ignored when not focused.
    void Submit();

    // Takes the focus when interactable; returns whether the field is focused afterwards.
    bool Focus();
    bool IsFocused() const;
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    void FocusLost(); // the EventSystem moved the focus away: the edit ends
    // Appends the characters of `piece` that may follow `result`; returns whether any was refused.
    bool AppendFiltered(std::string& result, std::string_view piece) const;
    void Store(std::string value, bool notify);
    void RefreshLabel();
    CanvasGroupChain canvasGroups;
};

} // namespace Engine
