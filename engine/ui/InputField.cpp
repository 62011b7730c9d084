/*
 * Edits a line of text. Typed and assigned input passes through AppendFiltered one UTF-8 character
 * at a time, then Store saves the result, refreshes the label and raises onValueChanged if asked
 * to. The focus itself is held by the EventSystem, which the field queries whenever it needs to
 * know; in return the EventSystem calls RefreshLabel when the focus moves and FocusLost when an
 * edit ends.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CountCharacters(std::string_view s) {
    int count = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

// Length in bytes of the UTF-8 character starting at s[at].
size_t CharacterLength(std::string_view s, size_t at) {
    // The byte at `at` is taken whatever it is, so the length is at least 1 and the callers' loops
    // move on even over malformed text.
    size_t end = at + 1;
    while (end < s.size() && IsContinuationByte(s[end])) ++end;
    return end - at;
}

void RemoveLastCharacter(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes to the first byte, so a two-byte character goes as a
    // whole.
    size_t at = s.size() - 1;
    while (at > 0 && IsContinuationByte(s[at])) --at;
    s.erase(at);
}

} // namespace

// Each character is judged against the result built so far, and a refused one does not stop those
// after it. As a DecimalNumber, "1-2.5.3" becomes "12.53": the minus is not first and the second
// point is one too many.
bool InputField::AppendFiltered(std::string& result, std::string_view piece) const {
    bool isRefused = false;
    for (size_t i = 0; i < piece.size();) {
        size_t length = CharacterLength(piece, i);
        std::string_view ch = piece.substr(i, length);
        i += length;
        bool isAllowed = true;
        if (characterLimit > 0 && CountCharacters(result) >= characterLimit) isAllowed = false;
        else if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) isAllowed = false; // controls
        else if (contentType != InputContentType::Standard) {
            // A character of several bytes becomes '\0' here, which passes none of the number
            // tests.
            char c = ch.size() == 1 ? ch[0] : '\0';
            bool isDigit = c >= '0' && c <= '9';
            bool isLeadingMinus = c == '-' && result.empty();
            bool isPoint = contentType == InputContentType::DecimalNumber && c == '.' &&
                           result.find('.') == std::string::npos;
            isAllowed = isDigit || isLeadingMinus || isPoint;
        }
        if (isAllowed) result.append(ch);
        else isRefused = true;
    }
    return isRefused;
}

void InputField::Store(std::string value, bool notify) {
    bool isChanged = value != text;
    text = std::move(value);
    // Done before the event, so listeners find the label in step with the text.
    RefreshLabel();
    if (isChanged && notify) onValueChanged.Raise(text);
}

void InputField::SetText(std::string_view value) {
    std::string filtered;
    AppendFiltered(filtered, value);
    Store(std::move(filtered), true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    std::string filtered;
    AppendFiltered(filtered, value);
    Store(std::move(filtered), false);
}

void InputField::TypeText(std::string_view typed) {
    if (!IsFocused() || !IsInteractable()) return;
    // Edits gather in a copy, so the typed characters of one call raise onValueChanged at most
    // once.
    std::string edited = text;
    for (size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        if (c == '\b') {
            RemoveLastCharacter(edited);
        } else if (c == '\n' || c == '\r') {
            // Stored before submitting, so that onEndEdit carries what was typed ahead of the line
            // break. Anything after the break is dropped.
            Store(std::move(edited), true);
            Submit();
            return;
        } else {
            size_t length = CharacterLength(typed, i);
            AppendFiltered(edited, typed.substr(i, length));
            // The loop's own ++i accounts for the remaining byte.
            i += length - 1;
        }
    }
    Store(std::move(edited), true);
}

void InputField::Submit() {
    if (!IsFocused()) return;
    // onEndEdit is not raised here: the EventSystem calls FocusLost, which raises it.
    GetWorld().Service<EventSystem>().SetFocusedField(nullptr);
}

void InputField::FocusLost() { onEndEdit.Raise(text); }

bool InputField::Focus() {
    if (!IsInteractable()) return false;
    GetWorld().Service<EventSystem>().SetFocusedField(this);
    return true;
}

bool InputField::IsFocused() const {
    auto* events = GetWorld().FindService<EventSystem>();
    return events && events->FocusedField() == this;
}

bool InputField::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && canvasGroups.IsInteractable(GetGameObject());
}

void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

void InputField::OnEnable() { RefreshLabel(); }

void InputField::OnDisable() {
    // The false keeps onEndEdit from being raised, while the label is still refreshed and loses
    // its caret.
    if (auto* events = GetWorld().FindService<EventSystem>(); events && events->FocusedField() == this)
        events->SetFocusedField(nullptr, false);
}

void InputField::RefreshLabel() {
    // The caret is added to the label only, never to text, so listeners and the character limit do
    // not see it. With an empty caret, the placeholder stays visible in a focused field that has
    // no text.
    const bool isEditing = IsFocused() && !caret.empty();
    if (Text* label = textComponent.Get()) {
        label->text = isEditing ? text + caret : text;
        label->IsRichText = false; // typed angle brackets are text, not tags
    }
    // Switching the graphic rather than its object keeps a placeholder that shares an object
    // with the field (or its label) from switching the field off.
    if (Graphic* shown = placeholder.Get()) shown->SetEnabled(text.empty() && !isEditing);
}

} // namespace Engine
