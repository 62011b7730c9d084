/*
 * Drives the item shop through a built scene: what it shows on opening, the paid random unlock
 * with its roulette, selection of owned items, and the reward and back controls. Tests prepare
 * saved coins and items, call Build to open the shop, then press buttons or the hidden key and run
 * the world's clock. Results are read from the saved preferences as well as from the scene,
 * because a purchase is saved at the press while the pictures follow about three seconds later.
 * Several tests interrupt that gap by closing the shop, destroying the scene or failing the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/input/Input.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/ShopButton.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/FailingStore.h"
#include "game/ui/OtherTabStore.h"
#include "game/ui/RefusedPress.h"
#include "game/ui/UiTestKit.h"

using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::ShopButton;
using UISystems::ShopManager;
using UISystems::UIManager;
using namespace UiKit;

namespace {

Engine::SpritePtr MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Buttons and pictures are counted separately so that a test can supply fewer pictures than there
// are items.
struct ShopOptions {
    int items = 9;
    int sprites = 9;
    int itemPrice = 10;
};

// The item shop as a scene holds it: a grid of item buttons (frame, picture, contour), one
// preview per item, the unlock and reward buttons with their labels, and the two sounds.
class ShopManagerTest : public ProcessTest {
protected:
    // Builds the scene and opens the shop. Coins and items the shop should find on opening must be
    // saved before this call; a replacement store is put in after it, once the opening has run.
    void Build(ShopOptions options = {}) {
        screens = BuildScreens(world);
        world.Build([&] {
            Engine::GameObject& shopObject = world.CreateObject("ItemShop", screens.shop);
            shopObject.AddComponent<Engine::RectTransform>();
            Engine::GameObject& grid = world.CreateObject("Grid", &shopObject);
            Engine::GameObject& previews = world.CreateObject("Previews", &shopObject);
            for (int i = 0; i < options.items; ++i) {
                Engine::GameObject& item = world.CreateObject("ItemButton" + std::to_string(i), &grid);
                item.AddComponent<Engine::RectTransform>();
                auto& frame = item.AddComponent<Engine::Image>();
                auto& button = item.AddComponent<Engine::Button>();
                auto& shopButton = item.AddComponent<ShopButton>();
                shopButton.containerImage = &frame;
                Engine::GameObject& picture = world.CreateObject("Picture", &item);
                shopButton.itemImage = &picture.AddComponent<Engine::Image>();
                Engine::GameObject& contour = world.CreateObject("Contour", &item);
                shopButton.contour = &contour.AddComponent<Engine::Image>();
                shopButton.contour->color.a = ShopButton::UnselectedAlpha; // as authored
                buttons.push_back(&button);
                world.CreateObject("Preview" + std::to_string(i), &previews);
            }
            Engine::GameObject& unlock = world.CreateObject("UnlockRandomButton", &shopObject);
            unlock.AddComponent<Engine::RectTransform>();
            unlock.AddComponent<Engine::Image>();
            unlockButton = &unlock.AddComponent<Engine::Button>();
            priceText = &MakeLabel(world, unlock, "Price");
            rewardText = &MakeLabel(world, shopObject, "RewardAmount");

            random = &world.CreateObject("RandomSound", &shopObject).AddComponent<Engine::AudioSource>();
            random->clip = Engine::AudioClip::Silent("Random", 0.05f);
            unlocked = &world.CreateObject("UnlockedSound", &shopObject).AddComponent<Engine::AudioSource>();
            unlocked->clip = Engine::AudioClip::Silent("Unlocked", 0.3f);

            shop = &shopObject.AddComponent<ShopManager>();
            shop->uiManager = screens.ui;
            shop->buttonsParent = &grid;
            shop->rotatingItemParent = &previews;
            for (int i = 0; i < options.sprites; ++i) shop->itemsSprites.push_back(MakeSprite("Item" + std::to_string(i)));
            shop->lockedSprite = locked;
            shop->unlockedSprite = owned;
            shop->itemPrice = options.itemPrice;
            shop->unlockRandomButton = unlockButton;
            shop->unlockRandomPriceText = priceText;
            shop->rewardAmount = 25;
            shop->rewardVideoAmountText = rewardText;
            shop->randomSound = random;
            shop->unlockedItemSound = unlocked;
            // The handler looks up shop when the button is pressed, so it goes through the same
            // UnlockItem that some tests call directly.
            unlockButton->onClick.Add([this] { shop->UnlockItem(); });
        });
        // Listening at the audio system records only sounds that are really played, so a muted
        // sound leaves no entry. The frame number kept for each roulette sound lets the Roulette
        // test measure the time between steps.
        world.Service<Engine::AudioSystem>().onPlay.Add([this](const Engine::AudioClip& clip, bool) {
            played.push_back(clip.name);
            if (clip.name == "Random") randomFrames.push_back(world.GetTime().FrameCount());
        });
        // One frame runs before the shop is opened and one after, so tests start from a shop that
        // has had its first frame and a frame on screen.
        world.Step(Frame);
        screens.ui->SetShop();
        world.Step(Frame);
    }

    ShopButton& Item(int i) const { return *buttons[static_cast<size_t>(i)]->GetGameObject().GetComponent<ShopButton>(); }
    bool IsPictureShown(int i) const { return Item(i).itemImage->GetGameObject().IsActiveSelf(); }
    float ContourAlpha(int i) const { return Item(i).contour->color.a; }
    // The one item whose contour is lit, or -1.
    int Highlighted() const {
        int lit = -1;
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            if (ContourAlpha(i) > 0.99f) {
                // Two lit contours give -2, which is neither an item nor the value for none, so a
                // doubled highlight fails any comparison with an expected item.
                if (lit >= 0) return -2;
                lit = i;
            }
        return lit;
    }
    // Reads the saved state rather than what the shop draws, so it also works when the shop has no
    // pictures or its objects are gone. Items come out in ascending order, which the comparisons
    // and set_difference below depend on.
    std::vector<int> Owned() const {
        std::vector<int> items;
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            if (PlayerPrefsManager::GetItemUnlockedState(i) == 1) items.push_back(i);
        return items;
    }
    // Looks at each preview's own active flag, so the answer does not depend on whether the shop
    // screen around it is open.
    std::vector<int> ShownPreviews() const {
        std::vector<int> items;
        Engine::GameObject* previews = shop->rotatingItemParent.Get();
        for (int i = 0; i < previews->ChildCount(); ++i)
            if (previews->GetChild(i)->IsActiveSelf()) items.push_back(i);
        return items;
    }
    // The key is only fed to the input here; the frame that follows is what lets the shop see it
    // and act.
    void PressKeyA() {
        world.Service<Engine::Input>().FeedKeyDown(Engine::Key::A);
        world.Step(Frame);
    }
    // Writes straight to the preferences without telling the shop, which is why tests call it
    // before Build or after swapping the store.
    static void Own(std::initializer_list<int> items) {
        for (int i : items) PlayerPrefsManager::SetItemUnlockedState(i, 1);
    }

    Engine::World world;
    Screens screens;
    ShopManager* shop = nullptr;
    std::vector<Engine::Button*> buttons;
    Engine::Button* unlockButton = nullptr;
    Engine::Text* priceText = nullptr;
    Engine::Text* rewardText = nullptr;
    Engine::AudioSource* random = nullptr;
    Engine::AudioSource* unlocked = nullptr;
    // Sprites are compared by pointer, so the fixture keeps the very objects it hands to the shop
    // as locked and owned frames.
    Engine::SpritePtr locked = MakeSprite("Locked");
    Engine::SpritePtr owned = MakeSprite("Owned");
    std::vector<std::string> played;
    std::vector<std::int64_t> randomFrames;
};

// --- opening ---

TEST_F(ShopManagerTest, AFreshInstallOwnsOnlyTheFirstItemAndHighlightsIt) {
    Build();
    EXPECT_EQ(Owned(), std::vector<int>{0});
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_FLOAT_EQ(ContourAlpha(1), ShopButton::UnselectedAlpha);
    EXPECT_TRUE(IsPictureShown(0));
    EXPECT_EQ(Item(0).containerImage->sprite, owned);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_EQ(Item(0).itemImage->sprite->name, "Item0");
    // A locked item differs from an owned one in three ways at once: its picture is hidden, its
    // button refuses presses and its frame is the locked sprite.
    for (int i = 1; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(IsPictureShown(i));
        EXPECT_FALSE(buttons[static_cast<size_t>(i)]->interactable);
        EXPECT_EQ(Item(i).containerImage->sprite, locked);
        EXPECT_EQ(Item(i).itemImage->sprite->name, "Item" + std::to_string(i)) << "configured, only hidden";
    }
    EXPECT_EQ(priceText->text, "10");
    EXPECT_EQ(rewardText->text, "+25");
    EXPECT_TRUE(unlockButton->interactable) << "the starting 10 coins pay for one unlock";
}

// With no coins saved beforehand the balance is the starting 10, so a price of 10 is just
// affordable and 11 is one coin too much. The two flags are separate because a button can be
// hidden while still interactable, as when everything is owned.
struct UnlockButtonCase {
    const char* name;
    int price;
    bool ownAll;
    bool interactable;
    bool shown;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const UnlockButtonCase& c, std::ostream* os) { *os << c.name; }

class UnlockButtonOnOpen : public ShopManagerTest, public ::testing::WithParamInterface<UnlockButtonCase> {};

TEST_P(UnlockButtonOnOpen, FollowsTheBalanceAndGoesOnceEverythingIsOwned) {
    const UnlockButtonCase& c = GetParam();
    // Has to come before Build, since the shop decides on opening whether anything is left to
    // unlock.
    if (c.ownAll) Own({0, 1, 2, 3, 4, 5, 6, 7, 8});
    Build({.itemPrice = c.price});
    EXPECT_EQ(unlockButton->interactable, c.interactable);
    EXPECT_EQ(unlockButton->GetGameObject().IsActiveSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Balances, UnlockButtonOnOpen,
                         ::testing::Values(UnlockButtonCase{"Affordable", 10, false, true, true},
                                           UnlockButtonCase{"TooDear", 11, false, false, true},
                                           UnlockButtonCase{"EverythingOwned", 10, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopManagerTest, TooFewPicturesIsReportedAndLeavesTheButtonsAsBuilt) {
    Engine::LogCapture log;
    // Eight pictures for nine items is the smallest shortage, and it leaves all nine buttons
    // unconfigured, not just the last one.
    Build({.items = 9, .sprites = 8});
    EXPECT_EQ(log.Count(ShopManager::NotEnoughSpritesMessage), 1);
    EXPECT_EQ(Owned(), std::vector<int>{0}) << "item 0 is owned before the pictures are counted";
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsPictureShown(i));
        EXPECT_EQ(Item(i).containerImage->sprite, nullptr);
        EXPECT_FALSE(shop->shopButtons[static_cast<size_t>(i)]);
    }
    // The shop still works on its saved state, with nothing to draw it on.
    EXPECT_TRUE(unlockButton->Press());
    // The roulette lasts three seconds; the extra 0.2 lets it finish whatever the frame rounding.
    // Other tests here use the same figure.
    world.RunFor(3.2);
    EXPECT_EQ(Owned().size(), 2u);
    EXPECT_FALSE(shop->unlocking);
}

// --- random unlock ---

TEST_F(ShopManagerTest, AnUnlockChargesAndSavesTheWinnerAtOnceAndShowsItThreeSecondsLater) {
    Build();
    std::vector<int> selected;
    // The event belongs to the class, not to this shop, and the handler writes to a local vector.
    // It is therefore disconnected at the end of the test, before that vector goes away.
    Engine::Connection listen = ShopManager::onItemSelected.Add([&](int i) { selected.push_back(i); });

    ASSERT_TRUE(unlockButton->Press());
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(screens.menuCoins->text, "0");
    EXPECT_EQ(screens.shopCoins->text, "0");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
    EXPECT_FALSE(unlockButton->interactable);
    EXPECT_TRUE(shop->unlocking);
    // What the coins bought is saved with them, before the roulette shows anything.
    std::vector<int> items = Owned();
    // Item 0 is owned from the opening and Owned lists in ascending order, so the second entry is
    // the new item. Reading it right after the press proves the winner is drawn and saved before
    // the roulette has moved.
    ASSERT_EQ(items.size(), 2u);
    const int won = items[1];
    EXPECT_EQ(shop->WonItem(), won);

    // The two runs stand on either side of the three-second mark: at 2.9 seconds nothing may be
    // revealed, and at 3.1 the result must be showing.
    world.RunFor(2.9);
    EXPECT_FALSE(IsPictureShown(won)) << "the winner is not revealed before the roulette stops";
    EXPECT_TRUE(shop->unlocking);
    EXPECT_TRUE(selected.empty());

    world.RunFor(0.2);
    // Same list as at the press: the end of the roulette reveals the saved winner and does not
    // draw or award another.
    EXPECT_EQ(Owned(), items);
    EXPECT_FALSE(shop->unlocking);
    EXPECT_EQ(Highlighted(), won);
    EXPECT_TRUE(IsPictureShown(won));
    EXPECT_TRUE(buttons[static_cast<size_t>(won)]->interactable);
    EXPECT_EQ(Item(won).containerImage->sprite, owned);
    EXPECT_EQ(ShownPreviews(), std::vector<int>{won});
    EXPECT_EQ(selected, std::vector<int>{won});
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), 1);
    // The unlock sound comes after the roulette sound that goes with selecting the winner, so it
    // must be the last one heard.
    EXPECT_EQ(played.back(), "Unlocked");
    EXPECT_EQ(UIManager::COINS, 0) << "charged once";
    listen.Disconnect();
}

class Roulette : public ShopManagerTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(Roulette, PointsOnlyAtLockedItemsAndSlowsDown) {
    // Opening the shop adds item 0 to these three, which leaves exactly the five items of
    // lockedItems for the roulette.
    Own({1, 3, 5});
    const std::set<int> lockedItems{2, 4, 6, 7, 8};
    // A fixed seed makes each case repeat the same draws, so a failure under one seed can be run
    // again.
    Engine::Random::InitState(GetParam());
    Build();
    // Taken before UnlockItem so that the first gap is measured from the frame of the request.
    const std::int64_t pressed = world.GetTime().FrameCount();
    shop->UnlockItem();
    EXPECT_EQ(Highlighted(), 2) << "the first locked item is lit at once";
    std::set<int> visited;
    while (shop->unlocking) {
        world.Step(Frame);
        const int lit = Highlighted();
        // This also catches no highlight and a double one, since neither -1 nor -2 is in the set.
        // The check after the final step still holds, because the winner comes from the items that
        // were locked at the start.
        ASSERT_TRUE(lockedItems.count(lit)) << "lit " << lit;
        visited.insert(lit);
    }
    EXPECT_GT(visited.size(), 1u) << "the roulette moves between candidates";

    // Every step plays the roulette sound, each one frame later than the step before; the
    // last sound is the winner being shown.
    ASSERT_GE(randomFrames.size(), 3u);
    // Showing the winner plays the roulette sound once more, off the rhythm of the steps, so it is
    // left out before the gaps are measured.
    randomFrames.pop_back();
    std::vector<std::int64_t> gaps;
    // Each gap runs from the sound before it, and the first from the press. Steps sounding 1, 3, 6
    // and 10 frames after the press give gaps of 1, 2, 3 and 4.
    std::int64_t previous = pressed;
    for (std::int64_t frame : randomFrames) {
        gaps.push_back(frame - previous);
        previous = frame;
    }
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], static_cast<std::int64_t>(i + 1)) << "step " << i;
    // Three seconds are 180 frames. Eighteen steps take 18 * 19 / 2 = 171 of them, and a
    // nineteenth would end at frame 190, past the limit.
    EXPECT_EQ(gaps.size(), 18u) << "1 + 2 + ... + 18 frames fit in three seconds at 60 per second";

    const std::vector<int> now = Owned();
    ASSERT_EQ(now.size(), 5u);
    // Item 0 is listed although the test did not save it, because opening the shop did; without it
    // the difference would show two new items.
    const std::vector<int> before{0, 1, 3, 5};
    std::vector<int> won;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(won));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_TRUE(lockedItems.count(won[0]));
    EXPECT_EQ(Highlighted(), won[0]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Roulette, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) { return "Seed" + std::to_string(info.param); });

TEST_F(ShopManagerTest, FurtherRequestsWhileAnUnlockRunsAreIgnored) {
    PlayerPrefsManager::SaveCoins(30);
    Build();
    shop->UnlockItem();
    // The charge is taken at the request: 30 - 10 = 20. Twenty coins still cover the price, so
    // only the running unlock can be what stops the next two requests.
    EXPECT_EQ(UIManager::COINS, 20);
    EXPECT_TRUE(unlockButton->interactable) << "the balance still pays for another";
    // Press reports that the button took the press, not that anything was bought; the unchanged
    // balance below shows that the shop ignored it.
    EXPECT_TRUE(unlockButton->Press());
    PressKeyA();
    EXPECT_EQ(UIManager::COINS, 20);
    world.RunFor(3.2);
    EXPECT_EQ(Owned().size(), 2u);
    PressKeyA();
    EXPECT_EQ(UIManager::COINS, 10) << "once settled, the hidden key starts the next one";
}

TEST_F(ShopManagerTest, TheHiddenKeyChargesEvenWhenThereIsNothingLeftToWin) {
    Own({0, 1, 2, 3, 4, 5, 6, 7, 8});
    Build();
    EXPECT_FALSE(unlockButton->GetGameObject().IsActiveSelf());
    PressKeyA();
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
    EXPECT_FALSE(shop->unlocking) << "an empty roulette ends at once";
    // Runs past the usual roulette time, so an unlock sound that was merely delayed would be
    // caught too.
    world.RunFor(3.2);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), 0);
}

// The hidden key answers as the Random button does when the balance is short: nothing bought,
// nothing charged, no balance below zero; a balance that pays exactly still buys.
struct KeyBalance {
    // Coins before the first key press, coins left after two presses, and items owned at the end,
    // counting item 0, which is free.
    int coins;
    int left;
    size_t owned;
};

class HiddenKeyBalance : public ShopManagerTest, public ::testing::WithParamInterface<KeyBalance> {};

// Each press gets a full roulette before the next, so the second is judged on the balance alone.
// With 25 coins the balance goes 25, 15, 5 and three items are owned; with 10 it goes 10, 0 and
// the second press is refused.
TEST_P(HiddenKeyBalance, BuysOnlyWhatTheBalancePaysFor) {
    const KeyBalance c = GetParam();
    PlayerPrefsManager::SaveCoins(c.coins);
    Build();
    PressKeyA();
    world.RunFor(3.2);
    PressKeyA();
    world.RunFor(3.2);
    EXPECT_EQ(UIManager::COINS, c.left);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), c.left);
    EXPECT_EQ(screens.shopCoins->text, std::to_string(c.left));
    EXPECT_EQ(Owned().size(), c.owned);
    // Item 0 comes without a roulette, so there is one unlock sound fewer than there are owned
    // items.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), static_cast<std::ptrdiff_t>(c.owned - 1));
}

INSTANTIATE_TEST_SUITE_P(Balances, HiddenKeyBalance,
                         ::testing::Values(KeyBalance{0, 0, 1}, KeyBalance{9, 9, 1}, KeyBalance{10, 0, 2},
                                           KeyBalance{25, 5, 3}),
                         [](const ::testing::TestParamInfo<KeyBalance>& info) {
                             return "Coins" + std::to_string(info.param.coins);
                         });

TEST_F(ShopManagerTest, WinningTheLastItemTakesTheUnlockButtonAway) {
    PlayerPrefsManager::SaveCoins(50);
    // With item 0 added on opening, item 8 is the only one left to win, so the outcome does not
    // depend on the random draw.
    Own({1, 2, 3, 4, 5, 6, 7});
    Build();
    ASSERT_TRUE(unlockButton->Press());
    world.RunFor(3.2);
    EXPECT_EQ(Owned().size(), 9u);
    EXPECT_FALSE(unlockButton->GetGameObject().IsActiveSelf()) << "it would take 10 more coins for nothing";
    EXPECT_EQ(UIManager::COINS, 40);
}

TEST_F(ShopManagerTest, ClosingTheShopMidRouletteStillGivesWhatWasPaidFor) {
    Build();
    ASSERT_TRUE(unlockButton->Press());
    world.RunFor(1.0);
    // The winner is already fixed while the roulette runs. It is read before the shop closes so
    // that the settled item can be compared with it.
    const int pointedAt = shop->WonItem();
    ASSERT_GE(pointedAt, 1);
    shop->CloseShop();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(screens.shop->IsActiveSelf());
    EXPECT_EQ((std::vector<int>{0, pointedAt}), Owned()) << "settled on the item saved at the press";
    EXPECT_FALSE(shop->unlocking);
    EXPECT_EQ(UIManager::COINS, 0);

    // Longer than a whole roulette, and followed by reopening, so one that was only paused would
    // have time to finish and show itself.
    world.RunFor(4.0);
    screens.ui->SetShop();
    world.Step(Frame);
    EXPECT_EQ(Owned().size(), 2u) << "the stopped roulette does not come back";
    EXPECT_EQ(Highlighted(), pointedAt);
    EXPECT_TRUE(IsPictureShown(pointedAt));
    EXPECT_FALSE(unlockButton->interactable);
}

TEST_F(ShopManagerTest, WhenTheDiskFillsTheUnlockIsRefusedVisiblyAndThenKeptInMemory) {
    Engine::NullHaptics& haptics = BuildVibration(world);
    Build();
    // The store moves into the service, which then owns it. The reference is taken first so that
    // the test can still fill the disk later.
    auto owning = std::make_unique<FailingStore>();
    FailingStore& store = *owning;
    world.Service<Engine::StoreService>().SetStore(std::move(owning));
    // What this run still holds in memory.
    PlayerPrefsManager::SaveCoins(10);
    PlayerPrefsManager::SetItemUnlockedState(0, 1);
    Engine::RectTransform& rect = *unlockButton->GetGameObject().GetComponent<Engine::RectTransform>();
    const glm::vec2 rest = rect.anchoredPosition;
    // Set only after the coins and item 0 are in the new store, so the purchase is the first write
    // to meet the full disk.
    store.IsDiskFull = true;
    Engine::LogCapture log;
    EXPECT_TRUE(unlockButton->Press());
    EXPECT_FALSE(shop->unlocking);
    EXPECT_EQ(UIManager::COINS, 10);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    EXPECT_EQ(Owned(), std::vector<int>{0});
    ASSERT_FALSE(log.Lines().empty());
    // Only the telling part of the message is matched: the player has to keep the coins when the
    // purchase cannot be saved.
    EXPECT_NE(log.Lines().back().text.find("no coins were taken"), std::string::npos) << log.Lines().back().text;
    // Not a press that went nowhere: the button shakes and the phone answers as for a refused
    // press on the board.
    ASSERT_EQ(haptics.Requests().size(), 1u);
    EXPECT_EQ(haptics.Requests()[0].kind, Engine::HapticKind::MediumImpact);
    // Thirty frames are half a second, enough for the shake to finish. Half the shake distance
    // proves a visible movement without needing a frame to land on the peak.
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step(Frame);
        widest = std::max(widest, std::abs(rect.anchoredPosition.x - rest.x));
    }
    EXPECT_GT(widest, UISystems::RefusedPress::ShakeDistance / 2.0f);
    EXPECT_EQ(rect.anchoredPosition, rest);
    // A refused purchase must not start a hidden roulette either; a whole roulette's time passes
    // without an unlock sound.
    world.RunFor(3.2);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), 0);

    // The failed write left the store keeping to memory for the run, as a store whose disk was
    // full at start does: the next press buys, for this run.
    EXPECT_TRUE(unlockButton->Press());
    EXPECT_TRUE(shop->unlocking);
    EXPECT_EQ(UIManager::COINS, 0);
    world.RunFor(3.2);
    EXPECT_EQ(Owned().size(), 2u);
    // Still the one vibration from the refusal, so a press that buys does not also give the
    // refused answer.
    EXPECT_EQ(haptics.Requests().size(), 1u);
}

TEST_F(ShopManagerTest, OnAStoreAlreadyKeptInMemoryTheUnlockIsBoughtForTheRun) {
    Build();
    // Unlike the test above, the store starts out in memory-only mode, so no write has to fail
    // first and the very first press buys.
    world.Service<Engine::StoreService>().SetStore(std::make_unique<FailingStore>(true));
    PlayerPrefsManager::SaveCoins(10);
    PlayerPrefsManager::SetItemUnlockedState(0, 1);
    Engine::LogCapture log;
    EXPECT_TRUE(unlockButton->Press());
    EXPECT_TRUE(shop->unlocking);
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
    const int winner = shop->WonItem();
    EXPECT_GT(winner, 0);
    world.RunFor(3.2);
    EXPECT_EQ((std::vector<int>{0, winner}), Owned());
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), 1);
    // Buying for the run is normal on such a store, so it must not repeat the refusal message or
    // log anything else.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShopManagerTest, ItemsAndCoinsAnotherTabSavedShowInTheOpenShop) {
    Build();
    auto owning = std::make_unique<OtherTabStore>();
    OtherTabStore& store = *owning;
    world.Service<Engine::StoreService>().SetStore(std::move(owning));
    PlayerPrefsManager::SaveCoins(10);
    Own({0});
    // Pins the state before the change, so that the button going dead below can only come from
    // what the other tab saved.
    ASSERT_TRUE(unlockButton->interactable);
    // The other tab spent its coins on item 4.
    store.ChangeElsewhere("ITEMUNLOCKED4", 1);
    // Both values are changed by key inside the store, past PlayerPrefsManager's own setters, so
    // the open shop has to notice them by itself within the next frame.
    store.ChangeElsewhere("COINS", 0);
    world.Step(Frame);
    EXPECT_TRUE(IsPictureShown(4));
    EXPECT_EQ(Item(4).containerImage->sprite, owned);
    EXPECT_TRUE(buttons[4]->interactable);
    EXPECT_FALSE(IsPictureShown(5));
    EXPECT_FALSE(unlockButton->interactable) << "this tab's balance is the saved 0 now";
}

TEST_F(ShopManagerTest, ASceneTornDownMidRouletteStillSavesThePurchase) {
    Build();
    shop->UnlockItem();
    world.RunFor(0.5);
    // The scene goes while the roulette is half a second in, so the pointers to the shop and its
    // buttons must not be followed any more. Owned only uses the number of buttons and the saved
    // state.
    world.DestroySceneObjects();
    world.CompleteDestruction();
    EXPECT_EQ(Owned().size(), 2u);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
}

TEST_F(ShopManagerTest, SoundsFollowThePlayersSoundSwitch) {
    std::vector<std::string> managerPlayed;
    Sortwell::Audio_Manager& audio = BuildAudio(world, managerPlayed);
    // Muted before the shop is built, so the opening is covered as well. The unlock itself must go
    // on as usual without its sounds.
    audio.soundMute = true;
    Build();
    shop->UnlockItem();
    world.RunFor(3.2);
    EXPECT_EQ(Owned().size(), 2u);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Random"), 0);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Unlocked"), 0);
}

// --- selection and the other controls ---

TEST_F(ShopManagerTest, PressingAnOwnedItemHighlightsAndPreviewsIt) {
    Own({4});
    Build();
    std::vector<int> selected;
    Engine::Connection listen = ShopManager::onItemSelected.Add([&](int i) { selected.push_back(i); });
    // Item 3 is locked, and its refused press must leave no trace: the selected list below holds
    // only item 4.
    EXPECT_FALSE(buttons[3]->Press()) << "a locked item does not take presses";
    ASSERT_TRUE(buttons[4]->Press());
    EXPECT_EQ(Highlighted(), 4);
    EXPECT_EQ(ShownPreviews(), std::vector<int>{4});
    EXPECT_EQ(selected, std::vector<int>{4});
    EXPECT_EQ(played.back(), "Random");
    ASSERT_TRUE(buttons[0]->Press());
    EXPECT_EQ(Highlighted(), 0);
    // Choosing another item has to hide the previous preview as well as show the new one, so
    // exactly one is expected.
    EXPECT_EQ(ShownPreviews(), std::vector<int>{0});
    listen.Disconnect();
}

TEST_F(ShopManagerTest, TheRewardButtonAnnouncesItsAmountAndTheBackControlReturnsToTheMenu) {
    Build();
    std::vector<int> asked;
    Engine::Connection listen = ShopManager::onRewardedVideoPressed.Add([&](int amount) { asked.push_back(amount); });
    // The callback only raises the event with the configured 25. Coins and game state are checked
    // afterwards to show that it neither pays nor leaves the shop.
    shop->RewardVideoButtonCallback();
    EXPECT_EQ(asked, std::vector<int>{25});
    EXPECT_EQ(UIManager::COINS, 10) << "paying out is left to whoever shows the video";
    EXPECT_EQ(UIManager::gameState, GameState::SHOP);
    shop->CloseShop();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(screens.shop->IsActiveSelf());
    listen.Disconnect();
}

} // namespace
