/*
 * Checks the shop's upgrade buttons by pressing Buy and comparing the labels, the coin balance and
 * the saved levels. Build saves the coins, creates the screens and a ShopCtr panel with one button
 * per Upgrade, and then opens the shop, so the labels are filled when it returns. A test that
 * needs a special store has to install it before Build, or the starting balance would go to
 * another store. Saved levels start at 0 and the label shows one more, so level 0 reads "Lv 1",
 * except at the int limit, where the label stops too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <climits>
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/ShopCtr.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShopBtn.h"
#include "game/ui/FailingStore.h"
#include "game/ui/OtherTabStore.h"
#include "game/ui/RefusedPress.h"
#include "game/ui/UiTestKit.h"

using UISystems::PlayerPrefsManager;
using UISystems::ShopCtr;
using UISystems::TYPELEVEL;
using UISystems::UIManager;
using UISystems::UIShopBtn;
using namespace UiKit;

namespace {

struct Upgrade {
    TYPELEVEL type;
    float price;
};

// The upgrade panel inside the shop panel: one button per upgrade kind, each with its price
// and level labels. The buttons start switched off; the panel switches them on.
class UIShopBtnTest : public ProcessTest {
protected:
    // The coins are saved before the screens are built, so the first balance the screens see is
    // the one the test asked for.
    void Build(int coins, std::vector<Upgrade> upgrades) {
        PlayerPrefsManager::SaveCoins(coins);
        screens = BuildScreens(world);
        world.Build([&] {
            Engine::GameObject& panelObject = world.CreateObject("UpgradePanel", screens.shop);
            panel = &panelObject.AddComponent<ShopCtr>();
            for (size_t i = 0; i < upgrades.size(); ++i) {
                Engine::GameObject& object = world.CreateObject("Upgrade" + std::to_string(i), &panelObject);
                object.AddComponent<Engine::RectTransform>().anchoredPosition = {0.0f, 100.0f * static_cast<float>(i)};
                auto& button = object.AddComponent<UIShopBtn>();
                button._type = upgrades[i].type;
                button._price = upgrades[i].price;
                button._textPrice = &MakeLabel(world, object, "Price");
                button._textLevel = &MakeLabel(world, object, "Level");
                object.SetActive(false);
                panel->uIShopBtns.push_back(&button);
                // Buttons are kept in the order of the upgrades given, which is what lets Price(i)
                // and Level(i) refer to the i-th upgrade.
                buttons.push_back(&button);
            }
        });
        // One frame passes with the shop still closed and another after it opens, so the labels
        // are read only once the opened panel has had a frame.
        world.Step(Frame);
        screens.ui->SetShop();
        world.Step(Frame);
    }
    std::string Price(size_t i) const { return buttons[i]->_textPrice->text; }
    std::string Level(size_t i) const { return buttons[i]->_textLevel->text; }
    // The frame between closing and opening lets the panel go through a real close, not a close
    // and open within the same frame.
    void Reopen() {
        screens.ui->CloseShop();
        world.Step(Frame);
        screens.ui->SetShop();
        world.Step(Frame);
    }

    Engine::World world;
    Screens screens;
    ShopCtr* panel = nullptr;
    std::vector<UIShopBtn*> buttons;
};

class UIShopBtnSaving : public UIShopBtnTest {
protected:
    // Must run before Build. The returned reference stays usable after the move because only
    // ownership passes to the service; the store object itself does not move.
    FailingStore& InstallStore(bool isInMemoryFromStart = false) {
        auto store = std::make_unique<FailingStore>(isInMemoryFromStart);
        FailingStore& watched = *store;
        world.Service<Engine::StoreService>().SetStore(std::move(store));
        return watched;
    }
};

TEST_F(UIShopBtnSaving, AnUpgradeSavesItsCoinsAndItsLevelInOneWrite) {
    FailingStore& store = InstallStore();
    Build(30, {{TYPELEVEL::LEVELHp, 25.9f}});
    // Drops the writes made by Build, such as the starting balance, so only the purchase is left
    // to compare.
    store.writes.clear();
    buttons[0]->Buy();
    // The outer list has one entry, so coins and level went out together and a failure cannot save
    // one without the other. The price 25.9 charges 25, leaving 30 - 25 = 5.
    EXPECT_EQ(store.writes, (std::vector<std::vector<std::pair<std::string, int>>>{{{"COINS", 5}, {"LEVELHp", 1}}}));
}

TEST_F(UIShopBtnSaving, WhenTheDiskFillsTheUpgradeIsRefusedVisiblyAndNothingIsCharged) {
    FailingStore& store = InstallStore();
    Engine::NullHaptics& haptics = BuildVibration(world);
    Build(60, {{TYPELEVEL::LEVELHp, 25.9f}});
    Engine::RectTransform& row = *buttons[0]->GetGameObject().GetComponent<Engine::RectTransform>();
    // A copy, not a reference: the shake moves the row, and the test needs the place it started
    // from.
    const glm::vec2 rest = row.anchoredPosition;
    // The disk fills only after Build, since the starting balance of 60 still had to be saved.
    store.IsDiskFull = true;
    Engine::LogCapture log;
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 60);
    EXPECT_EQ(screens.shopCoins->text, "60");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 60);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELHp), 0);
    EXPECT_EQ(Level(0), "Lv 1");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("no coins were taken"), std::string::npos) << log.Lines().back().text;

    // The player sees and feels the refusal: the row shakes about where it rests, with the
    // medium vibration of a refused press, and settles exactly back.
    ASSERT_EQ(haptics.Requests().size(), 1u);
    EXPECT_EQ(haptics.Requests()[0].kind, Engine::HapticKind::MediumImpact);
    // Collects the largest sideways offset over 30 frames. It is compared with half the shake
    // distance because stepped frames may miss the exact peak.
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step(Frame);
        widest = std::max(widest, std::abs(row.anchoredPosition.x - rest.x));
        EXPECT_FLOAT_EQ(row.anchoredPosition.y, rest.y);
    }
    EXPECT_GT(widest, UISystems::RefusedPress::ShakeDistance / 2.0f);
    // Compared without tolerance: the row must end on its old position exactly, or repeated
    // refusals would slowly move it.
    EXPECT_EQ(row.anchoredPosition, rest);

}

TEST_F(UIShopBtnSaving, OnAStoreAlreadyKeptInMemoryTheUpgradeIsBoughtForTheRun) {
    // The start said progress is kept in memory for this run: purchases are part of it.
    InstallStore(true);
    Engine::NullHaptics& haptics = BuildVibration(world);
    Build(30, {{TYPELEVEL::LEVELHp, 25.9f}});
    Engine::LogCapture log;
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 5);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 5);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELHp), 1);
    EXPECT_EQ(Level(0), "Lv 2");
    // A quiet log and no vibration set this apart from the refusal above: here the purchase counts
    // as a success.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(haptics.Requests().empty());
}

TEST_F(UIShopBtnSaving, AnUpgradeFollowsTheLevelAndBalanceAnotherTabSaved) {
    auto owning = std::make_unique<OtherTabStore>();
    OtherTabStore& store = *owning;
    world.Service<Engine::StoreService>().SetStore(std::move(owning));
    Build(100, {{TYPELEVEL::LEVELHp, 10.0f}});
    ASSERT_EQ(Level(0), "Lv 1");
    // Another tab of the game bought three levels meanwhile; this tab's press comes before the
    // frame that would tell the panel.
    store.ChangeElsewhere("LEVELHp", 3);
    // Buy has to read the saved level afresh: 3 becomes 4, the label reads "Lv 5", and 100 - 10
    // leaves 90. Starting from the level on the label it would save 1 and wipe out the other tab's
    // purchases.
    buttons[0]->Buy();
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELHp), 4);
    EXPECT_EQ(Level(0), "Lv 5");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 90);
    // Told in a frame, the open panel shows the other tab's level, and its price turns red
    // once the balance saved there cannot pay.
    store.ChangeElsewhere("LEVELHp", 7);
    store.ChangeElsewhere("COINS", 5);
    world.Step(Frame);
    EXPECT_EQ(Level(0), "Lv 8");
    EXPECT_NE(Price(0).find("<color="), std::string::npos) << Price(0);
}

// Levels and balances a damaged store can hold (a stored 1e30 reads as the int limit).
struct TopOfRange {
    const char* name;
    int level;
    int coins;
    float price;
    const char* caption;  // after a press of Buy
    int coinsAfter;
    int levelAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then print the case name instead of raw bytes.
void PrintTo(const TopOfRange& c, std::ostream* os) { *os << c.name; }

class UIShopBtnTopOfRange : public UIShopBtnTest, public ::testing::WithParamInterface<TopOfRange> {};

TEST_P(UIShopBtnTopOfRange, SavedValuesNeitherOverflowNorWrap) {
    const TopOfRange& c = GetParam();
    // Saved before Build so that the panel already shows the extreme level when it opens.
    PlayerPrefsManager::SaveLevel(TYPELEVEL::LEVELDmg, c.level);
    Build(c.coins, {{TYPELEVEL::LEVELDmg, c.price}});
    buttons[0]->Buy();
    EXPECT_EQ(Level(0), c.caption);
    EXPECT_EQ(UIManager::COINS, c.coinsAfter);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), c.coinsAfter);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELDmg), c.levelAfter);
}

// At INT_MAX - 1 the purchase reaches INT_MAX for 10 coins, and the label, which would be one
// higher, stays at 2147483647. A negative price adds coins: -2.2e9 is held to -2147483648, and 10
// + 2147483648 passes the int limit, so the balance stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIShopBtnTopOfRange,
    ::testing::Values(TopOfRange{"TopLevelIsNotBoughtFurther", INT_MAX, 100, 10.0f, "Lv 2147483647", 100, INT_MAX},
                      TopOfRange{"LevelBelowTheTopIsTheLastBought", INT_MAX - 1, 100, 10.0f, "Lv 2147483647", 90, INT_MAX},
                      TopOfRange{"NegativePriceOnAFullBalanceStaysAtTheTop", 0, INT_MAX, -1e30f, "Lv 2", INT_MAX, 1},
                      TopOfRange{"PriceBelowTheSmallestIntIsHeldToIt", 0, 10, -2.2e9f, "Lv 2", INT_MAX, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Exponents appear only for very large or very small values, with a capital E, a sign and at least
// two digits: 100000 stays plain, 1e15 becomes "1E+15" and 1.5e-7 becomes "1.5E-07".
TEST(UIShopBtnFormat, PricesReadAsTheGeneralNumberFormatWritesThem) {
    const std::pair<float, const char*> cases[] = {
        {10.0f, "10"},      {25.9f, "25.9"},   {0.5f, "0.5"},         {0.0f, "0"},
        {1250.0f, "1250"},  {99.99f, "99.99"}, {100000.0f, "100000"}, {0.001f, "0.001"},
        {-3.25f, "-3.25"},  {1e15f, "1E+15"},  {1.5e-7f, "1.5E-07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(UIShopBtn::FormatPrice(value), text) << value;
}

TEST_F(UIShopBtnTest, AFreshInstallShowsLevelOneOnEveryUpgradeAndRedWhereTheBalanceFallsShort) {
    Build(10, {{TYPELEVEL::LEVELEnergy, 10.0f},
               {TYPELEVEL::LEVELHp, 25.9f},
               {TYPELEVEL::LEVELDmg, 5.0f},
               {TYPELEVEL::LEVELIncome, 10.5f}});
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(buttons[i]->GetGameObject().IsActiveSelf()) << "the panel switches its buttons on";
        EXPECT_EQ(Level(i), "Lv 1");
        EXPECT_EQ(buttons[i]->_level, 0);
        EXPECT_EQ(buttons[i]->_levelNext, 1);
    }
    EXPECT_EQ(Price(0), "10") << "a price equal to the balance can be paid";
    EXPECT_EQ(Price(1), "<color=#A1121C>25.9</color>");
    EXPECT_EQ(Price(2), "5");
    // The comparison uses the full price, not the whole part that would be charged: 10.5 against
    // 10 coins is red although the charge would be only 10.
    EXPECT_EQ(Price(3), "<color=#A1121C>10.5</color>") << "half a coin short is short";
    // PlainText gives the label without its colour tag.
    EXPECT_EQ(buttons[1]->_textPrice->PlainText(), "25.9");
}

TEST_F(UIShopBtnTest, AFractionalPriceChargesItsWholePartAndRaisesTheSavedLevel) {
    Build(30, {{TYPELEVEL::LEVELHp, 25.9f}, {TYPELEVEL::LEVELDmg, 6.0f}, {TYPELEVEL::LEVELEnergy, 4.0f}});
    EXPECT_EQ(Price(0), "25.9");
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 5);
    EXPECT_EQ(screens.shopCoins->text, "5");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 5);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELHp), 1);
    // Reads the level by its literal key, because a renamed key would lose the levels players have
    // already saved.
    EXPECT_EQ(PlayerPrefsManager::GetInt("LEVELHp", 0), 1);
    EXPECT_EQ(Level(0), "Lv 2");
    // With 5 coins left, 25.9 and 6 turn red while 4 stays payable, so one purchase refreshes the
    // labels of the whole panel.
    EXPECT_EQ(Price(0), "<color=#A1121C>25.9</color>");
    EXPECT_EQ(Price(1), "<color=#A1121C>6</color>") << "the other upgrades see the smaller balance at once";
    EXPECT_EQ(Price(2), "4");
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELDmg), 0) << "only the bought kind moves";
}

TEST_F(UIShopBtnTest, BuyingWithoutEnoughCoinsChangesNothing) {
    Build(10, {{TYPELEVEL::LEVELIncome, 10.5f}});
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 10);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELIncome), 0);
    EXPECT_EQ(Level(0), "Lv 1");
}

TEST_F(UIShopBtnTest, ReopeningThePanelShowsTheSavedLevelsAndTheNewBalance) {
    PlayerPrefsManager::SaveLevel(TYPELEVEL::LEVELEnergy, 4);
    Build(12, {{TYPELEVEL::LEVELEnergy, 6.0f}, {TYPELEVEL::LEVELDmg, 3.0f}});
    EXPECT_EQ(Level(0), "Lv 5");
    // Two presses at 6 take 12 coins to 6 and then to 0; the second works because a balance equal
    // to the price is enough. The saved level goes from 4 to 6, shown as "Lv 7".
    buttons[0]->Buy();
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELEnergy), 6);
    // Saved levels are read back, not kept from before.
    PlayerPrefsManager::SaveLevel(TYPELEVEL::LEVELDmg, 2);
    // The level above was saved without going through a button, so only a fresh read on opening
    // can turn the label into "Lv 3".
    Reopen();
    EXPECT_EQ(Level(0), "Lv 7");
    EXPECT_EQ(Price(0), "<color=#A1121C>6</color>");
    EXPECT_EQ(Level(1), "Lv 3");
    EXPECT_EQ(Price(1), "<color=#A1121C>3</color>");
}

} // namespace
