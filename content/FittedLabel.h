#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Sortwell {

// Keeps a one-line label inside its own width: whenever its text changes, the font shrinks
// from its largest size just enough for the whole text to fit, so a long coin balance stays in
// its pill instead of wrapping onto the board.
class FittedLabel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;
    float maxFontSize = 62.0f;

    // How wide `text` runs at a font size of 1, erring wide: the game's face sets digits at
    // about 0.64 of the size and a space at about 0.32; other letters are taken at their widest.
    static float EstimatedWidth(std::string_view text);

    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override {
        if (const Engine::Text* text = label.Get(); text && text->text != fittedText) Fit();
    }

private:
    std::string fittedText;
};

} // namespace Sortwell
