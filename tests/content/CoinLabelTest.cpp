#include <climits>
#include <string>

#include "ContentTestKit.h"
#include "content/FittedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ContentKit;
using UISystems::UIManager;

namespace {

class CoinLabelTest : public SceneTest {};

// Every coin label keeps any balance the store can hold inside its pill, on one line, and a
// short balance keeps the full size.
TEST_F(CoinLabelTest, AnyBalanceStaysInsideItsPill) {
    Load(Repeated(LevelData{}));
    // The shop's label is only laid out while the shop is open.
    UIManager::instance->SetShop();
    for (const int balance : {0, 999, 12345, 999999, 1000000, INT_MAX}) {
        SCOPED_TRACE(balance);
        UIManager::AddCoins(balance - UIManager::COINS);
        world->RunFrames(1);
        for (const char* name : {"MenuCoinsText", "GameCoinsText", "ShopCoinsText", "LevelCompleteCoinsText"}) {
            SCOPED_TRACE(name);
            const Engine::Text& label = *Named(name).GetComponent<Engine::Text>();
            ASSERT_EQ(label.text.empty(), false);
            const Engine::UiRect text = label.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            const Engine::UiRect pill =
                Named(std::string(name) + "Pill").GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_GE(text.min.x, pill.min.x);
            EXPECT_LE(text.max.x, pill.max.x);
            const float scale = text.Size().x / label.GetGameObject().GetComponent<Engine::RectTransform>()->Size().x;
            EXPECT_LE(FittedLabel::EstimatedWidth(label.text) * label.fontSize * scale, text.Size().x + 0.5f);
            EXPECT_LE(label.fontSize * scale, text.Size().y);
            if (label.text.size() <= 3) {
                EXPECT_EQ(label.fontSize, 62.0f);
            }
            EXPECT_GE(label.fontSize, 20.0f) << "still readable";
        }
    }
}

} // namespace
