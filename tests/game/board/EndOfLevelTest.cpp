#include "BoardFixture.h"

namespace BoardTest {
namespace {

class EndOfLevelTest : public BoardFixture {
public:
    void SetUp() override {
        BoardFixture::SetUp();
        UIManager::setGameoverDelegate.Add([this] { gameOvers.push_back(Now()); });
        UIManager::setLevelCompleteDelegate.Add([this](int stars) { wins.push_back({Now(), stars}); });
    }
    // A green front cup and no green tray; without waiting slots nothing can move.
    void StartStuckBoard() {
        options.slotCount = 0;
        LevelData level;
        level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
        level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Red})};
        StartBoard(std::vector<LevelData>{level});
        start = Now() - Frame;  // the watcher started in the first frame
    }

    double start = 0.0;
    std::vector<double> gameOvers;
    struct Win {
        double time;
        int stars;
    };
    std::vector<Win> wins;
};

TEST_F(EndOfLevelTest, AStuckBoardIsLostOnTheThirdStuckPassAndOnlyOnce) {
    StartStuckBoard();
    Run(3.0);
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_NEAR(gameOvers[0] - start, 1.5, Slack);
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_EQ(HapticCount(HapticKind::Failure), 1);
    Run(5.0);
    EXPECT_EQ(gameOvers.size(), 1u) << "stuck on after the loss raises nothing more";
    EXPECT_EQ(HapticCount(HapticKind::Failure), 1);
}

TEST_F(EndOfLevelTest, ABusyPassResetsTheStuckCount) {
    StartStuckBoard();
    Run(1.0 + 0.5 * Frame);  // two stuck passes
    LineAt(0).IsMove = true;
    Run(0.5);  // a busy pass
    LineAt(0).IsMove = false;
    Run(1.4);
    EXPECT_TRUE(gameOvers.empty());
    Run(0.2);
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_NEAR(gameOvers[0] - start, 3.0, Slack);
}

// One case per busy test of the watcher's pass; each keeps a stuck board from being lost.
struct BusyCase {
    const char* what;
    void (*makeBusy)(EndOfLevelTest&);
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.what; }

class WatcherBusyTest : public EndOfLevelTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(WatcherBusyTest, HoldsTheWatcherOff) {
    StartStuckBoard();
    GetParam().makeBusy(*this);
    Run(3.0);
    EXPECT_TRUE(gameOvers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EndOfLevel, WatcherBusyTest,
    ::testing::Values(
        BusyCase{"FollowerOnItsWay",
                 [](EndOfLevelTest& t) {
                     t.CupOn(0, 1).IsAnim = true;
                     t.manager->listCupAnim.emplace_back(&t.CupOn(0, 1));
                 }},
        BusyCase{"FollowerMoving",
                 [](EndOfLevelTest& t) {
                     t.CupOn(0, 1).IsMove = true;
                     t.manager->listCupAnim.emplace_back(&t.CupOn(0, 1));
                 }},
        BusyCase{"LineMoving", [](EndOfLevelTest& t) { t.LineAt(0).IsMove = true; }},
        BusyCase{"TrayMoving", [](EndOfLevelTest& t) { t.FrontTray(0).IsMove = true; }},
        BusyCase{"BeltCupOnItsWay", [](EndOfLevelTest& t) { t.CupOn(0, 1).IsAnim = true; }}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.what); });

// Boards with one red tray, a green front cup and one two-place waiting slot: what the
// watcher counts as a move.
struct MoveCase {
    const char* what;
    std::vector<ConveyorBeltData> belts;
    void (*before)(EndOfLevelTest&);
    bool IsLost;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class WatcherMoveTest : public EndOfLevelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WatcherMoveTest, DecidesTheBoard) {
    options.slotCount = 1;
    options.slotPlaces = 2;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = GetParam().belts;
    StartBoard(std::vector<LevelData>{level});
    GetParam().before(*this);
    Run(4.0);
    EXPECT_EQ(gameOvers.size(), GetParam().IsLost ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EndOfLevel, WatcherMoveTest,
    ::testing::Values(
        MoveCase{"AnEmptySlotTakesAnyFrontCup", {BeltOf({TypeColor::Green})}, [](EndOfLevelTest&) {}, false},
        MoveCase{"ACoveredBeltOffersNoMove", {BeltOf({TypeColor::Green})},
                 [](EndOfLevelTest& t) { t.BeltAt(0).UpdateActive(false); }, true},
        MoveCase{"ASlotOfAnotherColourRefuses", {BeltOf({TypeColor::Blue, TypeColor::Green})},
                 [](EndOfLevelTest& t) { t.manager->OnCupClicked(t.CupOn(0, 0)); }, true},
        MoveCase{"ASlotOfTheSameColourWithRoomTakesIt",
                 {BeltOf({TypeColor::Green}, {-2.0f, 0.0f, -5.0f}), BeltOf({TypeColor::Green}, {2.0f, 0.0f, -5.0f})},
                 [](EndOfLevelTest& t) { t.manager->OnCupClicked(t.CupOn(0, 0)); }, false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.what); });

TEST_F(EndOfLevelTest, AWaitingCupStillArrivingKeepsTheBoardBusy) {
    options.slotCount = 1;
    options.slotPlaces = 1;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Blue})};
    StartBoard(std::vector<LevelData>{level});
    manager->OnCupClicked(CupOn(0, 0));  // into the one place; then nothing fits anywhere
    Run(0.1);
    ASSERT_EQ(slots[0]->cups.size(), 1u);
    Run(0.6);
    slots[0]->cups[0]->IsAnim = true;  // as if it never landed
    Run(3.0);
    EXPECT_TRUE(gameOvers.empty());
    slots[0]->cups[0]->IsAnim = false;
    Run(2.0);
    EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(EndOfLevelTest, WithEveryBeltEmptyTheWatcherDecidesNothing) {
    options.slotCount = 0;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({})};
    StartBoard(std::vector<LevelData>{level});
    Run(5.0);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_TRUE(wins.empty());
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(EndOfLevelTest, TheLastTrayLeavingWinsEvenWithCupsLeftOnTheBelts) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Red, TypeColor::Red, TypeColor::Red, TypeColor::Green})};
    StartBoard(std::vector<LevelData>{level});
    Tray& tray = FrontTray(0);
    PressArrow(BeltAt(0));
    ASSERT_TRUE(RunUntil([&] { return tray.CurrentState == TrayState::Full; }, 2.0));
    const double closed = Now();
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE) << "set at once";
    EXPECT_TRUE(wins.empty());

    ASSERT_TRUE(RunUntil([&] { return !wins.empty(); }, 1.0));
    EXPECT_NEAR(wins[0].time - closed, 0.1, Slack);
    EXPECT_EQ(wins[0].stars, 3);
    EXPECT_NEAR(HapticTimes(HapticKind::Success).back(), wins[0].time, 1e-6);

    GameObject* beltObject = &BeltAt(0).GetGameObject();
    Engine::Ref<GameObject> belt(beltObject);
    ASSERT_TRUE(RunUntil([&] { return !belt; }, 1.0));
    EXPECT_NEAR(Now() - closed, 0.7, Slack);
    EXPECT_EQ(conveyorBeltParent->ChildCount(), 0);
    EXPECT_EQ(trayLineParent->ChildCount(), 0);
    EXPECT_TRUE(manager->conveyorBelts.empty());

    // A later loss signal is ignored.
    manager->GameOver();
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(wins.size(), 1u);
}

// A long group into the last trays: the cups leave their belt one after another, and the first
// to land in the last tray closes it and wins while the group's last cups are still on the belt. The win stands at that
// moment, but the board is cleared only once every cup of the tray has landed in it.
TEST_F(EndOfLevelTest, TheBoardIsClearedOnlyOnceEveryCupOfTheLastTrayHasLanded) {
    options.beltMarkers = 12;
    LevelData level;
    // The group's first four fill the left tray, the other eight the right one.
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red)}), LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 12))};
    StartBoard(std::vector<LevelData>{level});
    Tray& tray = FrontTray(1);
    std::vector<Engine::Ref<Cup>> cups;
    for (Cup* cup : CupsOn(0)) cups.emplace_back(cup);
    PressArrow(BeltAt(0));
    ASSERT_TRUE(RunUntil([&] { return tray.CurrentState == TrayState::Full; }, 2.0));
    const double closed = Now();
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_GE(BeltAt(0).GetTotalCups(), 1) << "the last cups are still on their belt when the level is won";

    double lastLanding = 0.0;
    bool isOnItsWay = true;
    while (manager->conveyorBelts.size() == 1 && Now() - closed < 4.0) {
        isOnItsWay = std::any_of(cups.begin(), cups.end(),
                                 [](const Engine::Ref<Cup>& c) { return c->IsMove || c->CurrentState != CupState::Tray; });
        if (isOnItsWay) lastLanding = Now() + Frame;
        world.Step(Frame);
    }
    EXPECT_TRUE(manager->conveyorBelts.empty()) << "the board is cleared in the end";
    EXPECT_FALSE(isOnItsWay) << "the board was cleared " << Now() - closed << " s after the win, with a cup in the air";
    EXPECT_GT(lastLanding - closed, 0.7) << "the last landing comes after the usual clear";
    EXPECT_NEAR(Now(), lastLanding, 2 * Frame + 1e-6) << "cleared as soon as the last cup has landed";
    EXPECT_EQ(wins.size(), 1u);
}

TEST_F(EndOfLevelTest, OnlyTheFirstEndSignalCounts) {
    StartBoard(std::vector<LevelData>{LevelData{}});
    ClearRecords();
    UIManager::gameState = GameState::LEVELCOMPLETE;
    manager->GameOver();
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(gameOvers.empty());

    UIManager::gameState = GameState::GAME;
    manager->GameOver();
    EXPECT_EQ(gameOvers.size(), 1u);
    manager->CheckWin();
    Run(1.0);
    EXPECT_TRUE(wins.empty());
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);

    // Without a handler the state still changes.
    UIManager::setGameoverDelegate.Clear();
    UIManager::gameState = GameState::GAME;
    manager->GameOver();
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
}

TEST_F(EndOfLevelTest, AFailedTapLosesSixTenthsLaterUnlessFollowersAreStillFlying) {
    options.slotCount = 0;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3), {-2.0f, 0.0f, -5.0f}), BeltOf({TypeColor::Green}, {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});

    PressArrow(BeltAt(0));  // three reds on their way, two of them followers
    manager->OnCupClicked(CupOn(1, 0));  // the green can go nowhere
    Run(0.65);
    EXPECT_TRUE(gameOvers.empty()) << "followers were in flight at the tap";

    // Once everything rests, a failed tap is lost 0.6 s later, even if a line starts moving.
    Run(0.6);
    ASSERT_TRUE(gameOvers.empty());
    manager->StopAllRoutines();  // the watcher would find this board stuck too; leave it out
    manager->OnCupClicked(CupOn(1, 0));
    const double tapped = Now();
    LineAt(0).IsMove = true;
    ASSERT_TRUE(RunUntil([&] { return !gameOvers.empty(); }, 1.0));
    EXPECT_NEAR(Now() - tapped, 0.6, Slack);
}

TEST_F(EndOfLevelTest, TheUncalledEntryPointsDecideOnFullSlots) {
    options.slotCount = 1;
    options.slotPlaces = 1;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Blue, TypeColor::Green})};
    StartBoard(std::vector<LevelData>{level});
    manager->StopAllRoutines();  // without the watcher, to see these alone

    manager->CheckGameOver();
    Run(1.5);
    EXPECT_TRUE(gameOvers.empty()) << "a slot with room means no loss";

    manager->OnCupClicked(CupOn(0, 0));
    Run(1.0);
    ASSERT_TRUE(slots[0]->IsFull());
    manager->CheckGameOver();
    ASSERT_TRUE(RunUntil([&] { return !gameOvers.empty(); }, 2.0));

    // WaitCallGameOver: the failed-tap check on its own.
    UIManager::gameState = GameState::GAME;
    gameOvers.clear();
    manager->WaitCallGameOver();
    Run(0.7);
    EXPECT_EQ(gameOvers.size(), 1u);
}

} // namespace
} // namespace BoardTest
