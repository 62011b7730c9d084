#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ShopCtr.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShopBtn.h"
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
    void Build(int coins, std::vector<Upgrade> upgrades) {
        PlayerPrefsManager::SaveCoins(coins);
        screens = BuildScreens(world);
        world.Build([&] {
            Engine::GameObject& panelObject = world.CreateObject("UpgradePanel", screens.shop);
            panel = &panelObject.AddComponent<ShopCtr>();
            for (size_t i = 0; i < upgrades.size(); ++i) {
                Engine::GameObject& object = world.CreateObject("Upgrade" + std::to_string(i), &panelObject);
                auto& button = object.AddComponent<UIShopBtn>();
                button._type = upgrades[i].type;
                button._price = upgrades[i].price;
                button._textPrice = &MakeLabel(world, object, "Price");
                button._textLevel = &MakeLabel(world, object, "Level");
                object.SetActive(false);
                panel->uIShopBtns.push_back(&button);
                buttons.push_back(&button);
            }
        });
        world.Step(Frame);
        screens.ui->SetShop();
        world.Step(Frame);
    }
    std::string Price(size_t i) const { return buttons[i]->_textPrice->text; }
    std::string Level(size_t i) const { return buttons[i]->_textLevel->text; }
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
    EXPECT_EQ(Price(1), "<color=red>25.9</color>");
    EXPECT_EQ(Price(2), "5");
    EXPECT_EQ(Price(3), "<color=red>10.5</color>") << "half a coin short is short";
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
    EXPECT_EQ(PlayerPrefsManager::GetInt("LEVELHp", 0), 1);
    EXPECT_EQ(Level(0), "Lv 2");
    EXPECT_EQ(Price(0), "<color=red>25.9</color>");
    EXPECT_EQ(Price(1), "<color=red>6</color>") << "the other upgrades see the smaller balance at once";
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
    buttons[0]->Buy();
    buttons[0]->Buy();
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::LEVELEnergy), 6);
    // Saved levels are read back, not kept from before.
    PlayerPrefsManager::SaveLevel(TYPELEVEL::LEVELDmg, 2);
    Reopen();
    EXPECT_EQ(Level(0), "Lv 7");
    EXPECT_EQ(Price(0), "<color=red>6</color>");
    EXPECT_EQ(Level(1), "Lv 3");
    EXPECT_EQ(Price(1), "<color=red>3</color>");
}

} // namespace
