/*
 * Sizes a label's font by dividing the width of its rectangle by an estimate of the text's width
 * at size 1.
 */
#include "content/FittedLabel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

float FittedLabel::EstimatedWidth(std::string_view text) {
    float width = 0.0f;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            width += 0.64f;
        else if (c == ' ')
            width += 0.32f;
        else if (c == '-' || c == ',' || c == '.')
            width += 0.4f;
        else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue; // the tail of a multi-byte character counts with its first byte
        else
            width += 0.9f;
    }
    return width;
}

void FittedLabel::Fit() {
    Engine::Text* text = label.Get();
    if (!text) return;
    const auto* rect = text->GetGameObject().GetComponent<Engine::RectTransform>();
    const float room = rect ? rect->Size().x : 0.0f;
    const float width = EstimatedWidth(text->PlainText());
    // With 180 of room, "10,000" estimates at 5 * 0.64 + 0.4 = 3.6, giving size 50. No room or
    // empty text falls back to maxFontSize, which also avoids dividing by zero.
    text->fontSize = (room > 0.0f && width > 0.0f) ? std::min(maxFontSize, room / width) : maxFontSize;
    fittedText = text->text;
}

} // namespace Sortwell
