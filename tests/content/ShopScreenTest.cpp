/*
 * Plays the shop panel of a loaded scene by tapping named objects at their screen centre, then
 * checks which objects are active, what the labels read and what the saved preferences hold. Open
 * comes first in a test, because it writes the coins and the launch flag before Load builds the
 * scene. From there TapNamed drives the interface and runs two frames, so the checks after it see
 * the result of the press. Tests that wait on the roulette run the world further by seconds.
 */
#include <set>
#include <string>

#include "ContentTestKit.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ShopButton.h"
#include "game/ui/ShopManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::ShopManager;
using UISystems::TYPELEVEL;
using UISystems::UIManager;

namespace {

// The shop panel of the game scene, pressed where a player presses it.
class ShopScreenTest : public SceneTest {
protected:
    // A failed ASSERT in here leaves only this function, so the calling test still runs on and may
    // report follow-up failures.
    void Open(int coins = 10) {
        world->Service<Engine::StoreService>();
        PlayerPrefsManager::SetInt("First", 1); // a later launch: the menu comes first
        PlayerPrefsManager::SaveCoins(coins);
        Load(Repeated(LevelData{}));
        ASSERT_EQ(UIManager::gameState, GameState::MENU);
        UIManager::instance->SetShop();
        world->RunFrames(2);
        ASSERT_TRUE(IsShowing("UpgradePanel"));
    }
    void TapNamed(const std::string& name) {
        Engine::GameObject& object = Named(name);
        // A tap goes to a point, not to an object, so on a hidden target it would land on whatever
        // else lies there.
        ASSERT_TRUE(object.IsActiveInHierarchy()) << name << " is not showing";
        Tap(object.GetComponent<Engine::RectTransform>()->ScreenCenter());
        world->RunFrames(2);
    }
    bool IsShowing(const std::string& name) { return Named(name).IsActiveInHierarchy(); }
    static std::string FindText(Engine::GameObject& root, const std::string& name) {
        // Inactive labels are searched too, and the first one with the name wins, so the root
        // passed in should hold just one.
        for (Engine::Text* text : root.GetComponentsInChildren<Engine::Text>(true))
            if (text->GetGameObject().name == name) return text->text;
        return "";
    }
    int OwnedCount() {
        int owned = 0;
        // The child index doubles as the item number in the preferences.
        for (int i = 0; i < Named("ItemGrid").ChildCount(); ++i) owned += PlayerPrefsManager::GetItemUnlockedState(i) == 1;
        return owned;
    }
};

TEST_F(ShopScreenTest, TheCollectionShowsAPictureAndALargerPreviewForEveryItem) {
    Open();
    TapNamed("ItemShopButton");
    ASSERT_TRUE(IsShowing("ItemShop"));
    EXPECT_FALSE(IsShowing("UpgradePanel"));
    Engine::GameObject& grid = Named("ItemGrid");
    Engine::GameObject& previews = Named("RotatingItemParent");
    ASSERT_GE(grid.ChildCount(), 9);
    ASSERT_EQ(previews.ChildCount(), grid.ChildCount());
    // Two items sharing a sprite collapse into one entry, which leaves the set smaller than the
    // grid.
    std::set<const Engine::Sprite*> pictures;
    for (int i = 0; i < grid.ChildCount(); ++i) {
        SCOPED_TRACE(i);
        auto* button = grid.GetChild(i)->GetComponent<UISystems::ShopButton>();
        ASSERT_TRUE(button);
        const Engine::SpritePtr& picture = button->itemImage->sprite;
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Pixels().size(), static_cast<size_t>(picture->width * picture->height * 4));
        pictures.insert(picture.get());
        const Engine::SpritePtr& preview = previews.GetChild(i)->GetComponent<Engine::Image>()->sprite;
        ASSERT_TRUE(preview);
        EXPECT_GT(preview->width, picture->width);
        EXPECT_EQ(previews.GetChild(i)->IsActiveSelf(), i == 0) << "the first item stands on show";
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(grid.ChildCount())) << "every item has a picture of its own";
    EXPECT_EQ(FindText(Named("UnlockRandomButton"), "Price"), "10");
    EXPECT_EQ(FindText(Named("RewardVideoButton"), "Amount"), "+25");
}

TEST_F(ShopScreenTest, ARandomUnlockPressedByThePlayerWinsOneItemAndClosingReturnsToTheUpgradesNextTime) {
    Open();
    TapNamed("ItemShopButton");
    TapNamed("UnlockRandomButton");
    // 10 coins less the price of 10: the charge falls on the press, before the roulette has run.
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(FindText(Named("ShopPanel"), "ShopCoinsText"), "0");
    world->RunFor(3.2);
    // One item is owned from the start, so a single win makes two.
    EXPECT_EQ(OwnedCount(), 2);
    EXPECT_FALSE(Named("UnlockRandomButton").GetComponent<Engine::Button>()->interactable);

    TapNamed("CloseItemShopButton");
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(IsShowing("ShopPanel"));
    UIManager::instance->SetShop();
    world->RunFrames(2);
    EXPECT_TRUE(IsShowing("UpgradePanel"));
    EXPECT_FALSE(IsShowing("ItemShop"));
}

TEST_F(ShopScreenTest, LeavingDuringTheRouletteKeepsThePurchase) {
    Open();
    TapNamed("ItemShopButton");
    TapNamed("UnlockRandomButton");
    world->RunFor(1.0);
    TapNamed("CloseItemShopButton");
    // No further time is run after closing, so the item must be granted by then and not at the
    // roulette's end.
    EXPECT_EQ(OwnedCount(), 2);
    EXPECT_EQ(UIManager::COINS, 0);
}

TEST_F(ShopScreenTest, AnUpgradeBoughtWithAFractionalPriceRaisesItsLevelAndReddensWhatIsNowTooDear) {
    Open(30);
    EXPECT_EQ(FindText(Named("UpgradeHpButton"), "Price"), "25.9");
    EXPECT_EQ(FindText(Named("HealthUpgrade"), "Level"), "Lv 1");
    TapNamed("UpgradeHpButton");
    // 30 less 25.9 is 4.1, but the balance must read 5, as if the fraction of the price were not
    // charged.
    EXPECT_EQ(UIManager::COINS, 5);
    // The saved level counts from 0 and the label from 1, so a stored 1 reads Lv 2.
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELHp), 1);
    EXPECT_EQ(FindText(Named("HealthUpgrade"), "Level"), "Lv 2");
    EXPECT_EQ(FindText(Named("UpgradeHpButton"), "Price"), "<color=#A1121C>25.9</color>");
    EXPECT_EQ(FindText(Named("UpgradeEnergyButton"), "Price"), "<color=#A1121C>10</color>");
    TapNamed("UpgradeEnergyButton");
    EXPECT_EQ(UIManager::COINS, 5) << "too dear: nothing happens";

    TapNamed("CloseShopButton");
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(IsShowing("ShopPanel"));
}

} // namespace
