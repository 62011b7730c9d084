#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A stretch of a label drawn in one colour.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A text label. With IsRichText, colour tags recolour parts of it:
//   "<color=red>3</color> coins", "<color=#FF8800>", "<color=#FF880080>"
// Tags nest. A tag counts only when it is well formed, names a known colour and is closed;
// anything else is shown as written, so a typo in a caption shows up instead of vanishing.
class Text : public Graphic {
public:
    std::string text;
    // Height of a line in reference units.
    float fontSize = 36.0f;
    Alignment alignment = Alignment::TopLeft;
    bool IsRichText = true;
    // Drawn in the bold face of the font (titles, buttons).
    bool IsBold = false;

    // The label split into runs of one colour each, in reading order; empty runs are left out.
    // A tag's colour replaces the label colour, and its alpha is multiplied by the label's, so
    // fading the label fades every run.
    std::vector<TextRun> Runs() const;
    // The text as shown, tags removed.
    std::string PlainText() const;

    static std::vector<TextRun> ParseRichText(std::string_view source, glm::vec4 baseColor);
    // "red", "Gray", "#RRGGBB" or "#RRGGBBAA" (case-insensitive). False for anything else.
    static bool TryParseColor(std::string_view value, glm::vec4& out);
};

} // namespace Engine
