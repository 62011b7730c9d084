/*
 * Exercises the UI manager as the hub between screens, board, saved data and scenes. The fixture
 * builds the test screens in a fresh world and runs one frame, in which the manager collects its
 * groups, adds its handlers and makes the launch decision; calls or raised channels then drive it.
 * Results are read from the static game state, the groups that take the pointer, the saved values
 * and a journal written by a listener component. Saved data and statics have to be arranged before
 * the screens are built, and the statics outlive a manager, which the tests use to imitate new
 * launches and scene reloads.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UIManager.h"
#include "game/ui/OtherTabStore.h"
#include "game/ui/UiTestKit.h"

using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;
using namespace UiKit;

namespace {

using Names = std::vector<std::string>;

// A screen or board piece listening on the hub: multicast events through Subscribe (removed
// with the component), the three slots by assignment. It notes what reaches it.
class HubListener : public Engine::Component {
public:
    // Not owned. It usually points at the fixture's journal, and a null pointer makes the listener
    // silent.
    std::vector<std::string>* journal = nullptr;
    // Called while handling a press event, to look at the world at that moment.
    std::function<void(const std::string&)> onPress;

protected:
    // Nothing is subscribed until the component has started, so a listener misses what is raised
    // before its first frame.
    void Start() override {
        Subscribe(UIManager::onLevelCompleteSet, [this](int stars) { Note("levelComplete:" + std::to_string(stars)); });
        Subscribe(UIManager::onGameSet, [this] { Note("gameSet"); });
        Subscribe(UIManager::onGameoverSet, [this] { Note("gameoverSet"); });
        Subscribe(UIManager::onNextLevelButtonPressed, [this] { Pressed("nextLevel"); });
        Subscribe(UIManager::onRetryButtonPressed, [this] { Pressed("retry"); });
        // A slot holds one handler, so this assignment pushes out an earlier listener. Passing the
        // component as owner ties the handler to its lifetime: the slot is empty once the
        // component is destroyed.
        UIManager::onMenuSet.Assign(*this, [this] { Note("menuSet"); });
        UIManager::onSettingsSet.Assign(*this, [this] { Note("settingsSet"); });
        UIManager::onTotorial.Assign(*this, [this](int id) { Note("tutorial:" + std::to_string(id)); });
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(what);
    }
    // The entry is written before onPress runs, so anything onPress adds to the same journal comes
    // after the press itself.
    void Pressed(const std::string& what) {
        Note(what);
        if (onPress) onPress(what);
    }
};

class UIManagerTest : public ProcessTest {
protected:
    Screens Build(ScreensOptions options = {}) {
        Screens s = BuildScreens(world, options);
        world.Step(Frame); // Start: groups collected, handlers added, first-launch decision
        return s;
    }
    // The frame at the end lets Start subscribe. It also advances the manager, so tests clear the
    // journal and begin to measure after this call.
    HubListener& AddListener() {
        auto& listener = world.CreateObject("Listener").AddComponent<HubListener>();
        listener.journal = &journal;
        world.Step(Frame);
        return listener;
    }
    // A later launch: "First" is already saved.
    void MarkLaunchedBefore() { PlayerPrefsManager::SetInt("First", 1); }

    Engine::World world;
    Names journal;
    // Names of the sounds played, in order; it is filled only in tests that call BuildAudio.
    Names played;
};

// --- launch ---

TEST_F(UIManagerTest, TheFirstLaunchGoesIntoTheGameAndLaterLaunchesOpenOnTheMenu) {
    Screens first = Build();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(PlayerPrefsManager::GetInt("First", 0), 1);
    EXPECT_EQ(first.Interactable(), Names{"GAME"});
    // Fades take 0.6 s. Pointer input switches over at once, but opacity can be compared only
    // after they have ended.
    world.RunFor(0.7);
    EXPECT_EQ(first.Opaque(), Names{"GAME"});

    // The next run of the game on the same device (the store is kept, the process is new).
    world.Destroy(&first.ui->GetGameObject());
    world.Step(Frame);
    // Without this the second manager would count as a later one in the same run and leave the
    // game state alone, as the next test shows.
    UIManager::ResetProcessState();
    Screens second = Build();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(second.Interactable(), Names{"MENU"});
}

TEST_F(UIManagerTest, ALaterManagerInTheSameRunLeavesStateAndGroupsAlone) {
    MarkLaunchedBefore();
    Screens first = Build();
    first.ui->SetShop();
    EXPECT_EQ(UIManager::gameState, GameState::SHOP);
    // The manager goes but the process statics stay, so SHOP is still the state when the second
    // one starts.
    world.Destroy(&first.ui->GetGameObject());
    world.Step(Frame);

    Screens second = Build();
    EXPECT_EQ(UIManager::instance.Get(), second.ui);
    EXPECT_EQ(UIManager::gameState, GameState::SHOP);
    EXPECT_EQ(second.Interactable().size(), size_t(GroupCount)) << "groups stay as the scene made them";
}

TEST_F(UIManagerTest, ANewPlayerStartsWithTenCoinsSavedAndShown) {
    Screens s = Build();
    // The static balance, the saved value and the four labels must agree, since a difference would
    // bring back another amount at the next launch.
    EXPECT_EQ(UIManager::COINS, 10);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    for (Engine::Text* label : {s.menuCoins, s.gameCoins, s.shopCoins, s.levelCompleteCoins})
        EXPECT_EQ(label->text, "10") << label->GetGameObject().name;
}

TEST_F(UIManagerTest, ASavedBalanceIsLoadedAndFormatted) {
    PlayerPrefsManager::SaveCoins(123456);
    Screens s = Build();
    EXPECT_EQ(UIManager::COINS, 123456);
    // Thousands are set apart by a space, so 123456 reads as 123 456.
    EXPECT_EQ(s.menuCoins->text, "123 456");
}

// A device store that loses every write (full or read-only storage).
class ForgetfulStore : public Engine::KeyValueStore {
public:
    // Reads give back the caller's default and writes vanish, so a value the manager saves cannot
    // be read back; the starting ten coins must come from memory.
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    bool HasKey(const std::string&) const override { return false; }
    void DeleteKey(const std::string&) override {}

protected:
    void WriteInt(const std::string&, int) override {}
};

TEST_F(UIManagerTest, AStoreThatKeepsNothingStillGivesANewPlayerTenCoins) {
    // The store is swapped before the screens are built, so that the manager meets it when it
    // first loads the balance.
    world.Service<Engine::StoreService>().SetStore(std::make_unique<ForgetfulStore>());
    Engine::LogCapture log;
    Screens s = Build();
    EXPECT_EQ(UIManager::COINS, 10);
    EXPECT_EQ(s.menuCoins->text, "10");
    EXPECT_TRUE(log.Contains("\"COINS\""));
}

// --- coins ---

TEST_F(UIManagerTest, ABalanceAnotherTabSavedIsTakenUpSoThisTabNeverWritesTheOldOneBack) {
    auto owning = std::make_unique<OtherTabStore>();
    // The service takes ownership in the next statement, so this reference is kept to change the
    // store later. It stays valid as long as the service holds the store.
    OtherTabStore& store = *owning;
    world.Service<Engine::StoreService>().SetStore(std::move(owning));
    PlayerPrefsManager::SaveCoins(100);
    Screens s = Build();
    ASSERT_EQ(UIManager::COINS, 100);

    // The other tab buys something for 30; this one then wins 5.
    store.ChangeElsewhere("COINS", 70);
    // The foreign change reaches the static balance and the labels within this frame.
    world.Step(Frame);
    EXPECT_EQ(UIManager::COINS, 70);
    for (Engine::Text* label : {s.menuCoins, s.gameCoins, s.shopCoins, s.levelCompleteCoins})
        EXPECT_EQ(label->text, "70") << label->GetGameObject().name;
    // 70 + 5 gives 75. Had this tab gone on from its own 100, it would have saved 105 and undone
    // the purchase.
    UIManager::AddCoins(5);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 75) << "the other tab's purchase stays paid for";

    // The other tab cleared the site's data: this run's balance stands (and is what it saves next).
    store.DeleteKey("COINS");
    // The change arrives while COINS has no entry. A missing entry must not be taken for a balance
    // of zero, so 75 stays.
    store.ChangeElsewhere("LEVEL", 3);
    world.Step(Frame);
    EXPECT_EQ(UIManager::COINS, 75);
    EXPECT_EQ(s.menuCoins->text, "75");
}


TEST_F(UIManagerTest, AddCoinsUpdatesEveryLabelAndSavesAndANegativeBalanceIsReplacedNextRun) {
    // The shop label is left out of the screens, so the update has to cope with a missing label
    // while it still reaches the other three.
    Screens s = Build({.withShopCoins = false});
    // From the starting 10 this leads to -5. Within a run a negative balance is kept, shown and
    // saved as it is.
    UIManager::AddCoins(-15);
    EXPECT_EQ(UIManager::COINS, -5);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), -5);
    for (Engine::Text* label : {s.menuCoins, s.gameCoins, s.levelCompleteCoins}) EXPECT_EQ(label->text, "-5");

    UIManager::AddCoins(1005);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 1000);
    EXPECT_EQ(s.gameCoins->text, "1 000");

    // The balance stands at 1000 by now, so the negative value is saved again for the next launch
    // to find.
    PlayerPrefsManager::SaveCoins(-5);
    world.Destroy(&s.ui->GetGameObject());
    world.Step(Frame);
    UIManager::ResetProcessState();
    Build();
    // A negative saved balance is treated like that of a new player: ten coins, written back to
    // the store as well.
    EXPECT_EQ(UIManager::COINS, 10);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
}

TEST_F(UIManagerTest, AddCoinsSaturatesInsteadOfWrappingRound) {
    Screens s = Build();
    // 10 + INT_MAX does not fit in an int, so the sum must stop at INT_MAX; wrapping would turn
    // the balance negative.
    UIManager::AddCoins(INT_MAX);
    EXPECT_EQ(UIManager::COINS, INT_MAX);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), INT_MAX);
    EXPECT_EQ(s.menuCoins->text, "2 147 483 647");
    // The first call is an ordinary sum, INT_MAX + INT_MIN = -1. The second would go below the
    // range and has to stop at INT_MIN.
    UIManager::AddCoins(INT_MIN);
    UIManager::AddCoins(INT_MIN);
    EXPECT_EQ(UIManager::COINS, INT_MIN);
}

TEST_F(UIManagerTest, AddCoinsWithNoManagerStillSaves) {
    // Sets the static directly, because no manager exists here to load it; the new balance of 42
    // must be saved even with no labels to update.
    UIManager::COINS = 40;
    UIManager::AddCoins(2);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 42);
}

// --- screen states ---

struct StateCase {
    const char* name;
    // Runs with the menu up, because the test calls SetMenu before it.
    std::function<void(UIManager&)> operation;
    GameState state;
    Names shown; // groups taking the pointer afterwards
    // The shop is checked by its object's active flag, not through the pointer list, which is
    // expected to be empty while it is open.
    bool IsShopOpen;
};

TEST_F(UIManagerTest, EachOperationSetsItsStateAndShowsOnlyItsGroup) {
    // SetTutorial goes through SetGame first, since a step asked for on the menu would be held
    // back. SetLoading waits 5 s, far beyond the 0.7 s run below, so its screen is still up when
    // opacity is compared.
    const std::vector<StateCase> cases = {
        {"SetMenu", [](UIManager& ui) { ui.SetMenu(); }, GameState::MENU, {"MENU"}, false},
        {"SetGame", [](UIManager& ui) { ui.SetGame(); }, GameState::GAME, {"GAME"}, false},
        {"CloseMenu", [](UIManager& ui) { ui.CloseMenu(); }, GameState::GAME, {"GAME"}, false},
        {"SetLevelComplete", [](UIManager& ui) { ui.SetLevelComplete(3); }, GameState::LEVELCOMPLETE,
         {"LEVELCOMPLETE"}, false},
        {"SetGameover", [](UIManager& ui) { ui.SetGameover(); }, GameState::GAMEOVER, {"GAMEOVER"}, false},
        {"SetSettings", [](UIManager& ui) { ui.SetSettings(); }, GameState::SETTINGS, {"SETTINGS"}, false},
        {"SetSettingsOnMenu", [](UIManager& ui) { ui.SetSettingsOnMenu(); }, GameState::SETTINGS,
         {"MENU", "SETTINGS"}, false},
        {"SetShop", [](UIManager& ui) { ui.SetShop(); }, GameState::SHOP, {}, true},
        {"CloseShop", [](UIManager& ui) { ui.SetShop(); ui.CloseShop(); }, GameState::MENU, {"MENU"}, false},
        {"SetTutorial", [](UIManager& ui) { ui.SetGame(); ui.SetTutorial(1); }, GameState::TUTORIAL, {"TUTORIAL"},
         false},
        {"SetLoading", [](UIManager& ui) { ui.SetLoading(5.0f, nullptr); }, GameState::LOADING, {"LOADING"}, false},
    };
    MarkLaunchedBefore();
    Screens s = Build();
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the cases a common start, so that no result depends on the case before it.
        s.ui->SetMenu();
        c.operation(*s.ui);
        EXPECT_EQ(UIManager::gameState, c.state);
        // Checked before any frame runs: input must move to the new group at once, even though its
        // fade has only begun.
        EXPECT_EQ(s.Interactable(), c.shown);
        EXPECT_EQ(s.shop->IsActiveSelf(), c.IsShopOpen);
        world.RunFor(0.7);
        EXPECT_EQ(s.Opaque(), c.shown) << "fades of 0.6 s end on the same groups";
        EXPECT_TRUE(s.groups[Menu]->GetGameObject().IsActiveSelf()) << "hidden groups stay active";
        // Leaves the shop inactive for the next case, which expects it closed.
        if (c.IsShopOpen) s.ui->CloseShop();
    }
}

TEST_F(UIManagerTest, QueriesFollowTheState) {
    MarkLaunchedBefore();
    Screens s = Build();
    EXPECT_FALSE(UIManager::IsGame());
    s.ui->SetGame();
    EXPECT_TRUE(UIManager::IsGame());
    s.ui->SetLevelComplete(3);
    EXPECT_TRUE(UIManager::IsLevelComplete());
    EXPECT_FALSE(UIManager::IsGame());
    s.ui->SetGameover();
    EXPECT_TRUE(UIManager::IsGameover());
    EXPECT_FALSE(UIManager::IsLevelComplete());
}

TEST_F(UIManagerTest, SetGameFromAnEndedLevelGoesThroughTheLoadingScreen) {
    MarkLaunchedBefore();
    Screens s = Build({.timerLoading = 1.5f});
    AddListener();
    for (GameState ended : {GameState::LEVELCOMPLETE, GameState::GAMEOVER}) {
        SCOPED_TRACE(UISystems::ToString(ended));
        // Sets the state without running the end-of-level operation, as SetGame needs only the
        // state to choose the loading screen.
        UIManager::SetGameState(ended);
        journal.clear();
        s.ui->SetGame();
        EXPECT_EQ(UIManager::gameState, GameState::LOADING);
        EXPECT_EQ(s.Interactable(), Names{"LOADING"});
        EXPECT_EQ(journal, Names{"gameSet"}) << "raised at once, not after the wait";
        // The two runs add up to 1.55 s, so the 1.5 s wait must be unfinished after the first and
        // over after the second.
        world.RunFor(1.4);
        EXPECT_EQ(UIManager::gameState, GameState::LOADING);
        world.RunFor(0.15);
        EXPECT_EQ(UIManager::gameState, GameState::GAME);
        EXPECT_EQ(s.Interactable(), Names{"GAME"});
    }

    // From any other state the game comes up at once.
    s.ui->SetMenu();
    // Coming from the menu there is no wait, and the state is checked without running a frame.
    s.ui->SetGame();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(UIManagerTest, SetGameResetsTheBarAndCaptionsTheSavedLevel) {
    MarkLaunchedBefore();
    Screens s = Build();
    // The caption is the saved counter plus one. INT_MAX + 1 = 2147483648 does not fit in a 32-bit
    // int, so the addition has to be done in a wider type.
    const struct {
        int saved;
        const char* caption;
    } cases[] = {{0, "Level 1"}, {6, "Level 7"}, {INT_MAX, "Level 2147483648"}};
    for (const auto& c : cases) {
        PlayerPrefsManager::SaveLevel(c.saved);
        // Moves the bar off zero first, otherwise the reset by SetGame could not be told from a
        // bar that was never touched.
        UIManager::updateProgressBarDelegate.Raise(0.75f);
        EXPECT_FLOAT_EQ(s.progressBar->Value(), 0.75f);
        s.ui->SetGame();
        EXPECT_EQ(s.levelText->text, c.caption);
        EXPECT_FLOAT_EQ(s.progressBar->Value(), 0.0f);
    }
}

// A step asked for on the menu is held without a state change or a notification, and then released
// by the next entry into play. It must also be dropped on release, or it would come back with each
// return from the menu.
TEST_F(UIManagerTest, AStepAskedForOnTheMenuWaitsForPlayAndIsShownOnce) {
    MarkLaunchedBefore();
    Screens s = Build();
    AddListener();
    journal.clear();
    s.ui->SetTutorial(2);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(s.Interactable(), Names{"MENU"});
    EXPECT_TRUE(journal.empty());

    // Settings and back, over the menu, do not let it out.
    s.ui->SetSettingsOnMenu();
    s.ui->CloseSettings();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    journal.clear();

    s.ui->CloseMenu(); // the Play button
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    EXPECT_EQ(s.Interactable(), Names{"TUTORIAL"});
    // The order matters: listeners hear that play has begun before they are asked for the step.
    EXPECT_EQ(journal, (Names{"gameSet", "tutorial:2"}));

    // Closing the step and playing on does not bring it back.
    journal.clear();
    // SetGame ends the step; the round trip through the menu would then reveal a request that is
    // still held, as an extra tutorial entry.
    s.ui->SetGame();
    s.ui->SetMenu();
    s.ui->CloseMenu();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(journal, (Names{"gameSet", "menuSet", "gameSet"}));
}

TEST_F(UIManagerTest, AStepAskedForDuringPlayShowsAtOnceAndLeavesNothingHeld) {
    MarkLaunchedBefore();
    Screens s = Build();
    AddListener();
    s.ui->SetGame();
    journal.clear();
    s.ui->SetTutorial(2);
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    EXPECT_EQ(journal, Names{"tutorial:2"});

    journal.clear();
    // Passes through the menu to reveal a request that was shown at once but also stored: the
    // state would end in TUTORIAL instead of GAME.
    s.ui->SetMenu();
    s.ui->CloseMenu();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(journal, (Names{"menuSet", "gameSet"}));
}

TEST_F(UIManagerTest, SettingsCloseBackToWhereTheyWereOpened) {
    MarkLaunchedBefore();
    Screens s = Build();
    // The sound player is added after the screens, so played begins with what the test itself sets
    // off.
    BuildAudio(world, played);
    AddListener();

    journal.clear();
    s.ui->SetSettingsOnMenu();
    EXPECT_EQ(journal, Names{"settingsSet"});
    EXPECT_EQ(played, Names{"Click"});
    s.ui->CloseSettings();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    // The groups kept showing behind the settings must be forgotten on closing, or a later closing
    // would find stale ones.
    EXPECT_TRUE(s.ui->canvasesShow.empty());

    // Opened from play, the settings have to return to play, although the menu was their
    // background a moment ago.
    s.ui->SetGame();
    s.ui->SetSettings();
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS);
    s.ui->CloseSettings();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);

    // Opened twice over the menu, one closing still finds the menu and leaves nothing behind.
    s.ui->SetMenu();
    s.ui->SetSettingsOnMenu();
    // The repeated call must not store the menu a second time or take SETTINGS itself as the place
    // to return to.
    s.ui->SetSettingsOnMenu();
    s.ui->CloseSettings();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_TRUE(s.ui->canvasesShow.empty());

    // Left over the menu some other way: settings opened later from the game still close to it.
    s.ui->SetSettingsOnMenu();
    // Leaves the settings without CloseSettings, so the menu noted as their background has to be
    // cleared on the way into play.
    s.ui->SetGame();
    s.ui->SetSettings();
    s.ui->CloseSettings();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(UIManagerTest, LevelCompleteAndGameoverPlayTheirEffectsSoundsAndNotifications) {
    MarkLaunchedBefore();
    Screens s = Build();
    BuildAudio(world, played);
    AddListener();
    journal.clear();

    // The board's way in: it sets the state itself, then raises the channel.
    UIManager::SetGameState(GameState::LEVELCOMPLETE);
    UIManager::setLevelCompleteDelegate.Raise(3);
    EXPECT_EQ(s.Interactable(), Names{"LEVELCOMPLETE"});
    EXPECT_TRUE(s.effect->IsPlaying());
    EXPECT_EQ(journal, Names{"levelComplete:3"});
    EXPECT_EQ(played, Names{"Level_Complete"});
    // AdsControl is scheduled as part of level completion; it must be pending now and no longer
    // pending after the 2.05 s run.
    EXPECT_TRUE(s.ui->IsInvoking("AdsControl"));
    world.RunFor(2.05);
    EXPECT_FALSE(s.ui->IsInvoking("AdsControl"));

    journal.clear();
    played.clear();
    UIManager::SetGameState(GameState::GAMEOVER);
    UIManager::setGameoverDelegate.Raise();
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_EQ(s.Interactable(), Names{"GAMEOVER"});
    EXPECT_EQ(journal, Names{"gameoverSet"});
    EXPECT_EQ(played, Names{"Game_Over"});
}

// --- the hub ---

TEST_F(UIManagerTest, TheManagerHoldsOneHandlerOnEachChannelFromItsFirstFrameUntilItGoes) {
    // Listener counts of the channels that others use to drive the manager. Two handlers on one
    // would run an operation twice, and one left after destruction would refer to a manager that
    // is gone.
    auto counts = [] {
        return std::vector<int>{UIManager::setMenuDelegate.ListenerCount(),
                                UIManager::setGameDelegate.ListenerCount(),
                                UIManager::setLevelCompleteDelegate.ListenerCount(),
                                UIManager::setGameoverDelegate.ListenerCount(),
                                UIManager::setSettingsDelegate.ListenerCount(),
                                UIManager::updateProgressBarDelegate.ListenerCount()};
    };
    MarkLaunchedBefore();
    // Uses BuildScreens directly, because the fixture's Build already runs the first frame and the
    // state before it could not be seen.
    Screens s = BuildScreens(world);
    EXPECT_EQ(counts(), std::vector<int>(6, 0)) << "not before its first frame";
    world.Step(Frame);
    EXPECT_EQ(counts(), std::vector<int>(6, 1));

    // Raising the channels proves that the handlers lead to the matching operations, which the
    // counts alone cannot show.
    UIManager::setGameDelegate.Raise();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    UIManager::setSettingsDelegate.Raise();
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS);
    UIManager::setMenuDelegate.Raise();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);

    world.Destroy(&s.ui->GetGameObject());
    world.Step(Frame);
    EXPECT_EQ(counts(), std::vector<int>(6, 0));
    EXPECT_FALSE(UIManager::instance);
}

TEST_F(UIManagerTest, NotificationsReachOnlyLiveListeners) {
    MarkLaunchedBefore();
    Screens s = Build();
    // With nobody listening every operation still runs.
    s.ui->SetGame();
    // Comes after SetGame so that the tutorial request passes the menu check and meets an empty
    // slot.
    s.ui->SetTutorial(1);
    s.ui->SetSettings();
    s.ui->SetMenu();
    s.ui->SetLevelComplete(3);
    s.ui->SetGameover();

    HubListener& listener = AddListener();
    EXPECT_TRUE(UIManager::onMenuSet.HasListener());
    journal.clear();
    s.ui->SetMenu();
    EXPECT_EQ(journal, Names{"menuSet"});

    // A listener that went with its scene is not called back through the slots it filled.
    world.Destroy(&listener.GetGameObject());
    world.Step(Frame);
    EXPECT_FALSE(UIManager::onMenuSet.HasListener());
    EXPECT_FALSE(UIManager::onSettingsSet.HasListener());
    EXPECT_FALSE(UIManager::onTotorial.HasListener());
    EXPECT_FALSE(UIManager::onLevelCompleteSet.HasListeners());
    // The journal outlives the destroyed listener, so a callback that still reached it would leave
    // an entry here.
    journal.clear();
    s.ui->SetMenu();
    s.ui->SetSettings();
    s.ui->SetTutorial(3);
    s.ui->SetLevelComplete(3);
    EXPECT_TRUE(journal.empty());

    // A later listener replaces an earlier one in a slot.
    Names second;
    HubListener& a = AddListener();
    HubListener& b = AddListener();
    // Redirected after both listeners have started; until then they share the fixture's journal.
    b.journal = &second;
    journal.clear();
    s.ui->SetMenu();
    EXPECT_EQ(second, Names{"menuSet"});
    EXPECT_EQ(journal, Names{}) << "the slot was taken over by the later listener";
    (void)a;
}

// --- deferred actions ---

TEST_F(UIManagerTest, DeferredActionsEachRunOnceAtTheirTimeAndGoWithTheManager) {
    MarkLaunchedBefore();
    Screens s = Build();
    Names ran;
    // Queued out of order on purpose: the due time decides the sequence, and two actions due at
    // the same time keep the order in which they were queued.
    UIManager::CallWaitAction(0.5f, [&] { ran.push_back("late"); });
    UIManager::CallWaitAction(0.0f, [&] { ran.push_back("now"); });
    UIManager::CallWaitAction(0.1f, [&] { ran.push_back("soon"); });
    UIManager::CallWaitAction(0.1f, [&] { ran.push_back("soon too"); });
    // An empty action must be accepted and pass without effect when its time comes.
    UIManager::CallWaitAction(0.2f, nullptr);
    world.RunFor(0.05);
    EXPECT_EQ(ran, Names{"now"});
    // Brings the total to 0.15 s, past both 0.1 s actions but short of the one at 0.5 s.
    world.RunFor(0.1);
    EXPECT_EQ(ran, (Names{"now", "soon", "soon too"}));
    world.RunFor(2.0);
    EXPECT_EQ(ran, (Names{"now", "soon", "soon too", "late"})) << "each once";

    ran.clear();
    // The wait belongs to the manager, so destroying it before the 0.3 s are over drops the
    // action.
    UIManager::CallWaitAction(0.3f, [&] { ran.push_back("dropped"); });
    world.Destroy(&s.ui->GetGameObject());
    world.RunFor(1.0);
    EXPECT_TRUE(ran.empty());
    // With no manager left there is nobody to carry the wait, so even an action without delay is
    // discarded.
    UIManager::CallWaitAction(0.0f, [&] { ran.push_back("no manager"); });
    world.RunFor(0.1);
    EXPECT_TRUE(ran.empty());
}

// --- next level and retry ---

class SceneReloadTest : public UIManagerTest {
protected:
    void SetUp() override {
        UIManagerTest::SetUp();
        MarkLaunchedBefore();
        BuildAudio(world, played);
        auto& scenes = world.Service<Engine::SceneManager>();
        // The builder runs again at each load of the scene and overwrites `screens`, so after a
        // reload the tests see the new manager and groups, not the destroyed ones.
        scenes.RegisterScene("Game", [this](Engine::World& w) {
            screens = BuildScreens(w, {.timerLoading = timerLoading});
            auto& listener = w.CreateObject("Listener").AddComponent<HubListener>();
            listener.journal = &journal;
            // Records whether a reload was already requested when the press event arrived. It is
            // kept in the same journal, so that its order among the events can be compared.
            listener.onPress = [this](const std::string&) {
                auto& sm = world.Service<Engine::SceneManager>();
                journal.push_back(std::string("pending:") + (sm.IsLoadPending() ? "yes" : "no"));
            };
        });
        scenes.onSceneLoaded.Add([this](const std::string& name) { journal.push_back("loaded:" + name); });
        scenes.LoadScene("Game");
        // The first frame carries out the load and the second starts the new scene's components.
        // The journal is cleared after that, so the tests begin with an empty one.
        world.Step(Frame);
        world.Step(Frame);
        journal.clear();
    }

    // Given to the managers that the scene builder creates. Tests that set timerLoading on
    // screens.ui change the current manager alone, and the one after a reload has 0 again.
    float timerLoading = 0.0f;
    Screens screens;
};

TEST_F(SceneReloadTest, NextLevelRaisesItsEventThenReloadsTheActiveScene) {
    UIManager::SetGameState(GameState::LEVELCOMPLETE);
    screens.ui->NextLevelButtonCallback();
    EXPECT_EQ(played, Names{"Click"});
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    // Listeners must be able to act while their scene still stands, which is why the press is
    // raised first and the reload asked for afterwards.
    EXPECT_EQ(journal, (Names{"gameSet", "nextLevel", "pending:no"})) << "listeners run before the reload is asked";
    EXPECT_TRUE(world.Service<Engine::SceneManager>().IsLoadPending());

    // The reference turns empty once the manager is destroyed. A raw pointer could not show that,
    // and screens.ui is about to be overwritten by the builder.
    Engine::Ref<UIManager> before = screens.ui;
    world.Step(Frame);
    EXPECT_EQ(journal.back(), "loaded:Game");
    EXPECT_FALSE(before) << "the old scene's manager is gone";
    EXPECT_EQ(UIManager::instance.Get(), screens.ui) << "the reloaded scene's manager took over";
    world.Step(Frame);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    // A count of 2 would mean that the old scene's handler had survived the reload and that one
    // raise would run the operation twice.
    EXPECT_EQ(UIManager::setLevelCompleteDelegate.ListenerCount(), 1) << "the old manager's handlers are gone";
    EXPECT_EQ(UIManager::onNextLevelButtonPressed.ListenerCount(), 1) << "only the new scene's listener";
}

TEST_F(SceneReloadTest, RetryRaisesItsEventThenReloadsAndPlayResumesAtOnce) {
    // A wait of one second separates the two things under test: the state goes to GAME at once,
    // while the loading group still holds the pointer.
    screens.ui->timerLoading = 1.0f;
    UIManager::SetGameState(GameState::GAMEOVER);
    screens.ui->RetryButtonCallback();
    EXPECT_EQ(played, Names{"Click"});
    EXPECT_EQ(UIManager::gameState, GameState::GAME) << "even with the loading screen still up";
    EXPECT_EQ(screens.Interactable(), Names{"LOADING"});
    EXPECT_EQ(journal, (Names{"gameSet", "retry", "pending:no"}));
    world.Step(Frame);
    EXPECT_EQ(journal.back(), "loaded:Game");
    world.Step(Frame);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    // The reload replaced the manager that showed this screen, so the new one has to bring it up
    // again for the remaining time.
    EXPECT_EQ(screens.Interactable(), Names{"LOADING"}) << "the loading screen keeps its time";
    world.RunFor(1.0);
    EXPECT_EQ(screens.Interactable(), Names{"GAME"});
}

// The reloaded manager is built with a wait of 0, so the rest of the second cannot come from its
// own setting. It has to come from the static pendingGameAt, which survives the reload and must be
// empty once play has begun.
TEST_F(SceneReloadTest, ALoadingScreenCutShortByTheReloadStillEndsInTheGame) {
    // The manager that started the wait is destroyed by the reload, and its routine with it.
    screens.ui->timerLoading = 1.0f;
    UIManager::SetGameState(GameState::LEVELCOMPLETE);
    screens.ui->NextLevelButtonCallback();
    EXPECT_EQ(UIManager::gameState, GameState::LOADING);
    world.Step(Frame); // reload
    world.Step(Frame); // the new manager starts
    EXPECT_EQ(UIManager::gameState, GameState::LOADING);
    EXPECT_EQ(screens.Interactable(), Names{"LOADING"});
    // Together with the two frames above this is still short of one second; the 0.2 s that follow
    // take it past the end.
    world.RunFor(0.8);
    EXPECT_EQ(UIManager::gameState, GameState::LOADING) << "the screen stays up for the rest of its second";
    world.RunFor(0.2);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(screens.Interactable(), Names{"GAME"});
    EXPECT_FALSE(UIManager::pendingGameAt.has_value());
}

TEST_F(UIManagerTest, NextLevelWithNoActiveSceneNamesTheProblemAndKeepsRunning) {
    MarkLaunchedBefore();
    Screens s = Build();
    Engine::LogCapture log;
    // No scene was registered or loaded here, so there is nothing to reload. The call must log the
    // problem, leave the current manager in place and still move on to GAME.
    s.ui->NextLevelButtonCallback();
    world.Step(Frame);
    EXPECT_TRUE(log.Contains("no scene is active"));
    EXPECT_EQ(UIManager::instance.Get(), s.ui);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

} // namespace
