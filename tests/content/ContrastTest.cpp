#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "content/Palette.h"
#include "content/UiStyle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ContentKit;
using UISystems::UIManager;

namespace {

// Relative luminance of a display colour, and the contrast of two of them, as the usual
// accessibility guidelines define them.
float Luminance(glm::vec3 c) {
    const auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
glm::vec3 Over(glm::vec4 top, glm::vec3 below) { return glm::mix(below, glm::vec3(top), top.a); }

// What an image puts on screen on average: its colour, times the mean of a painted picture.
glm::vec4 ShownColour(const Engine::Image& image) {
    glm::vec4 colour = image.color;
    if (image.sprite && image.sprite->HasPicture()) {
        glm::vec4 sum(0.0f);
        const auto& p = image.sprite->Pixels();
        for (size_t i = 0; i + 3 < p.size(); i += 4) {
            const float a = float(p[i + 3]) / 255.0f;
            sum += glm::vec4(float(p[i]) / 255.0f * a, float(p[i + 1]) / 255.0f * a, float(p[i + 2]) / 255.0f * a, a);
        }
        if (sum.a > 0.0f) colour *= glm::vec4(glm::vec3(sum) / sum.a, sum.a / float(p.size() / 4));
    }
    return colour;
}

// Everything on the canvas in drawing order: a parent before its children, earlier siblings first.
void InDrawingOrder(Engine::GameObject& object, std::vector<Engine::GameObject*>& out) {
    out.push_back(&object);
    for (Engine::GameObject* child : object.Children()) InDrawingOrder(*child, out);
}

// A glyph row without letters or digits (a star, the gear, the coin's mark) is a picture, not
// text to be read.
bool IsReadable(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

class ContrastTest : public SceneTest {
protected:
    // The labels of one screen that read badly against what is drawn behind them.
    std::string PoorLabels(const Engine::GameObject& screen) {
        std::vector<Engine::GameObject*> order;
        InDrawingOrder(Named("Canvas"), order);
        std::ostringstream failures;
        for (size_t t = 0; t < order.size(); ++t) {
            const Engine::Text* label = order[t]->GetComponent<Engine::Text>();
            if (!label || !order[t]->IsDescendantOf(screen) || !order[t]->IsActiveInHierarchy() ||
                !IsReadable(label->PlainText()))
                continue;
            // The glyphs reach about a third of an em above and below the middle, and what is
            // drawn there (a button's shine across its upper half) may differ from the middle.
            const Engine::UiPlacement placement = order[t]->GetComponent<Engine::RectTransform>()->Placement();
            const glm::vec2 middle = placement.ScreenRect().Center();
            const glm::vec2 reach{0.0f, 0.3f * label->fontSize * std::abs(placement.unitScale.y)};
            std::vector<glm::vec3> behinds;
            for (const glm::vec2 point : {middle, middle + reach, middle - reach}) {
                glm::vec3 behind = Palette::Floor()->color;
                for (size_t i = 0; i < t; ++i) {
                    if (!order[i]->IsDescendantOf(screen) || !order[i]->IsActiveInHierarchy()) continue;
                    const auto* image = order[i]->GetComponent<Engine::Image>();
                    const auto* imageRect = order[i]->GetComponent<Engine::RectTransform>();
                    if (image && imageRect && imageRect->ScreenRect().Contains(point)) behind = Over(ShownColour(*image), behind);
                }
                behinds.push_back(behind);
            }
            const float needed = label->fontSize >= 24.0f ? 3.0f : 4.5f;
            for (const Engine::TextRun& run : label->Runs()) {
                ++checked;
                float ratio = std::numeric_limits<float>::max();
                for (const glm::vec3& behind : behinds) ratio = std::min(ratio, Contrast(Over(run.color, behind), behind));
                if (ratio < needed)
                    failures << "  " << order[t]->Parent()->name << "/" << order[t]->name << " \"" << run.text << "\" "
                             << ratio << ":1 (needs " << needed << ")\n";
            }
        }
        return failures.str();
    }
    int checked = 0;
};

// Every label of every screen stands out from what is drawn behind it: 4.5:1, or 3:1 for
// captions of 24 reference units and more. The colours are the screens' own: the label's, and
// the images under its middle composited in drawing order over the board's floor. Each screen
// is shown and given time to finish its entrance, as a player would see it.
TEST_F(ContrastTest, EveryLabelOfEveryScreenStandsOutFromWhatIsBehindIt) {
    // With no coins every price shows in its can't-afford colour.
    Load(Repeated(LevelData{}));
    UIManager::AddCoins(-UIManager::COINS);
    UIManager& ui = *UIManager::instance;
    const std::vector<std::pair<std::string, std::function<const Engine::GameObject*()>>> screens{
        {"menu", [&] { ui.SetMenu(); return &ui.MENU->GetGameObject(); }},
        {"game", [&] { ui.SetGame(); return &ui.GAME->GetGameObject(); }},
        {"tutorial", [&] { ui.SetTutorial(0); return &ui.TUTORIAL->GetGameObject(); }},
        {"settings", [&] { ui.SetSettings(); return &ui.SETTINGS->GetGameObject(); }},
        {"level complete", [&] { ui.SetLevelComplete(3); return &ui.LEVELCOMPLETE->GetGameObject(); }},
        {"game over", [&] { ui.SetGameover(); return &ui.GAMEOVER->GetGameObject(); }},
        {"loading", [&] { ui.SetLoading(5.0f, nullptr); return &ui.LOADING->GetGameObject(); }},
        {"shop", [&] { ui.SetShop(); return ui.shopManager.Get(); }},
    };
    for (const auto& [name, show] : screens) {
        SCOPED_TRACE(name);
        const Engine::GameObject* screen = show();
        world->RunFor(2.0);
        EXPECT_EQ(PoorLabels(*screen), "");
    }
    EXPECT_GT(checked, 40);
}

} // namespace
