/*
 * Checks how the saved level counter picks a level, how a board is built from its records and torn
 * down again, and what runs beside that: tutorial requests, deferred actions and the camera fit. A
 * typical test hands level data and a counter to StartBoard, steps the simulated world, then reads
 * the manager's lists, the object tree or the captured log. The counter in the player prefs is
 * shared state: a win writes it and the next build reads it, so a win has to be raised before the
 * next-level event for the game to move on. The board is built in the first frame; tests that pass
 * false to StartBoard take that frame themselves, after their own changes.
 */
#include "BoardFixture.h"
#include "engine/core/LogCapture.h"

namespace BoardTest {
namespace {

// Levels told apart by their number of (empty) tray lines: level i has i + 1 lines, so a built
// board shows which level it is.
std::vector<LevelData> NumberedLevels(int count) {
    std::vector<LevelData> levels(static_cast<size_t>(count));
    // Three levels get 1, 2 and 3 lines. No level has zero lines, so a board that was not built
    // cannot be mistaken for level 0.
    for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)].trayLines.resize(static_cast<size_t>(i + 1));
    return levels;
}

// The fallback -100 matches no counter expected in these tests, so a missing key fails the
// comparison instead of passing as level 0.
int SavedCounter() { return UISystems::PlayerPrefsManager::GetInt("LEVEL", -100); }

// Keeps the time and id of every tutorial request once MakeUi has hooked the recorder in, so a
// test can check both the delay and the choice of tutorial.
class LevelFlowTest : public BoardFixture {
public:
    // Lines of a built board, or -1 for an empty one.
    int BuiltLevel() const { return manager->traysCtrs.empty() ? -1 : static_cast<int>(manager->traysCtrs.size()) - 1; }
    // A UI manager, so the tutorial requests have somewhere to go.
    void MakeUi() {
        Engine::LogCapture quiet;  // it reports the screens this bare one lacks
        world.CreateObject("UI").AddComponent<UIManager>();
        UIManager::onTotorial.Assign([this](int id) { tutorials.push_back({Now(), id}); });
        world.Step(Frame);
    }
    struct Tutorial {
        double time;
        int id;
    };
    std::vector<Tutorial> tutorials;
};

// One row of the wrap table. In each row savedAfterWin is index + 1, not saved + 1: a win stores
// the level after the one played, which brings a counter that ran past the end back into range.
struct WrapCase {
    int levels;
    int saved;
    int index;       // the level the board plays
    bool IsBuilt;
    int savedAfterWin;
};

// GoogleTest finds this overload by the argument's namespace and uses it to print the parameter
// when a case fails.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.levels << " levels, saved " << c.saved; }

class LevelWrapTest : public LevelFlowTest, public ::testing::WithParamInterface<WrapCase> {};

// Past the last level the game cycles through the levels after the first ten; a database too
// short for that starts over from the first level.
TEST_P(LevelWrapTest, TheSavedCounterSelectsTheLevel) {
    const WrapCase& c = GetParam();
    StartBoard(NumberedLevels(c.levels), c.saved);
    EXPECT_EQ(manager->currentLevelIndex, c.index);
    EXPECT_EQ(BuiltLevel(), c.IsBuilt ? c.index : -1);
    EXPECT_EQ(SavedCounter(), c.saved) << "selecting does not rewrite the counter";
    // Even counters win with 3 stars and odd ones with 0, so the table covers both without extra
    // rows.
    UIManager::onLevelCompleteSet.Raise(c.saved % 2 == 0 ? 3 : 0);  // the star count plays no part
    EXPECT_EQ(SavedCounter(), c.savedAfterWin);
}

// With 20 levels, counters 20 and 30 both play index 10, while 29 plays index 9, so the cycle
// includes index 9. With 12 levels it has two members: 12, 13 and 14 give 10, 9 and 10. With ten
// levels or fewer the results are plain remainders: counter 7 of 5 levels gives 2, and 10 of 10
// gives 0. With no levels the counter is kept as the index and nothing is built, yet a win still
// counts up from it.
INSTANTIATE_TEST_SUITE_P(LevelFlow, LevelWrapTest,
                         ::testing::Values(WrapCase{20, 0, 0, true, 1}, WrapCase{20, 19, 19, true, 20},
                                           WrapCase{20, 20, 10, true, 11}, WrapCase{20, 29, 9, true, 10},
                                           WrapCase{20, 30, 10, true, 11}, WrapCase{12, 12, 10, true, 11},
                                           WrapCase{12, 13, 9, true, 10}, WrapCase{12, 14, 10, true, 11}, WrapCase{11, 11, 9, true, 10},
                                           WrapCase{11, 10, 10, true, 11}, WrapCase{10, 10, 0, true, 1},
                                           WrapCase{10, 9, 9, true, 10}, WrapCase{5, 7, 2, true, 3}, WrapCase{1, 4, 0, true, 1},
                                           WrapCase{0, 0, 0, false, 1}, WrapCase{0, 5, 5, false, 6}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique, so a new row needs a pair of levels and
                             // saved that is not in the table yet.
                             return "Levels" + std::to_string(info.param.levels) + "Saved" + std::to_string(info.param.saved);
                         });

// Counter 3 would be a valid choice in a longer database. The waiting slots are not listed either,
// so an empty database leaves the whole manager without a board.
TEST_F(LevelFlowTest, AnEmptyDatabaseBuildsNothingAndSaysSo) {
    Engine::LogCapture log;
    StartBoard({}, 3);
    EXPECT_TRUE(manager->traysCtrs.empty());
    EXPECT_TRUE(log.Contains("no levels"));
    EXPECT_TRUE(manager->waitingSlotList.empty());
}

TEST_F(LevelFlowTest, ElevenLevelsAlternateBetweenTheLastTwo) {
    StartBoard(NumberedLevels(11), 11);
    std::vector<int> played;
    for (int round = 0; round < 4; ++round) {
        played.push_back(BuiltLevel());
        // Counter 11 is past the end and plays 9; the win stores 10, which is in range and plays
        // 10; that win stores 11 and the round starts again. Without this line the counter would
        // stay put and every round would play the same level.
        UIManager::onLevelCompleteSet.Raise(3);
        UIManager::onNextLevelButtonPressed.Raise();
        world.Step(Frame);
    }
    EXPECT_EQ(played, (std::vector<int>{9, 10, 9, 10}));
}

TEST_F(LevelFlowTest, TheFirstLaunchPlaysLevelZeroAndAsksForTheFirstTutorial) {
    MakeUi();
    tutorials.clear();
    const double start = Now();
    StartBoard(NumberedLevels(20), 0, false);
    UISystems::PlayerPrefsManager::SetInt("LEVEL", 0);
    world.Step(Frame);
    EXPECT_EQ(BuiltLevel(), 0);
    Run(0.5);
    ASSERT_EQ(tutorials.size(), 1u);
    EXPECT_EQ(tutorials[0].id, 0);
    // One frame builds the board and the request follows 0.4 s later; Slack allows for the wait
    // ending on a whole frame.
    EXPECT_NEAR(tutorials[0].time - start, Frame + 0.4, Slack);
}

TEST_F(LevelFlowTest, TutorialsBelongToLevelsZeroOneFiveAndTen) {
    MakeUi();
    StartBoard(NumberedLevels(20), 0);
    // Lets the request for the level built by StartBoard arrive now, so that it is not counted in
    // the first case.
    Run(0.5);
    // Pairs of saved counter and expected tutorial id, with -1 for none. Counter 20 wraps to level
    // 10 and so asks for tutorial 3 again: the wrapped level decides, not the raw counter.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, -1}, {5, 2}, {9, -1}, {10, 3}, {19, -1}, {20, 3}};
    for (auto [saved, id] : cases) {
        tutorials.clear();
        UIManager::gameState = GameState::GAME;
        UISystems::PlayerPrefsManager::SetInt("LEVEL", saved);
        manager->InitializeGame();
        // Looking at 0.3 s and again at 0.5 s brackets the 0.4 s delay, so a request that comes at
        // once fails as well as one that never comes.
        Run(0.3);
        EXPECT_TRUE(tutorials.empty()) << saved;
        Run(0.2);
        EXPECT_EQ(tutorials.size(), id < 0 ? 0u : 1u) << saved;
        if (!tutorials.empty()) {
            EXPECT_EQ(tutorials[0].id, id) << saved;
        }
    }
}

TEST_F(LevelFlowTest, CaptureModePlaysLevelZeroButChecksTheTutorialOfTheSavedLevel) {
    MakeUi();
    tutorials.clear();
    StartBoard(NumberedLevels(20), 7, false);
    // Has to be set before the first frame, because that frame already chooses the level.
    manager->IsVideo = true;
    world.Step(Frame);
    EXPECT_EQ(BuiltLevel(), 0);
    EXPECT_EQ(manager->currentLevelIndex, 0);
    Run(1.0);
    // Level 0 has a tutorial and level 7 has none, so silence here shows that the saved level was
    // the one looked up.
    EXPECT_TRUE(tutorials.empty());
    UIManager::onLevelCompleteSet.Raise(3);
    // The win counts from the level played, 0, and so overwrites the saved 7 with 1.
    EXPECT_EQ(SavedCounter(), 1);
}

TEST_F(LevelFlowTest, NextAndRetryRebuildTheBoardAndLogTheirNames) {
    Engine::LogCapture log;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2))};
    StartBoard(std::vector<LevelData>{level});
    Engine::Ref<ConveyorBelt> firstBelt(&BeltAt(0));

    // Three rebuilds without a frame between them: each has to clear what the one before it built,
    // or the belts and the slot list checked below would pile up. No win was raised, so the same
    // level comes back.
    UIManager::onNextLevelButtonPressed.Raise();
    UIManager::onNextLevelButtonPressed.Raise();
    UIManager::onRetryButtonPressed.Raise();
    world.Step(Frame);
    EXPECT_EQ(log.Count("NextLevel"), 2);
    EXPECT_EQ(log.Count("RetryLevel"), 1);
    EXPECT_FALSE(firstBelt) << "the old board is gone";
    EXPECT_EQ(manager->conveyorBelts.size(), 1u);
    EXPECT_EQ(conveyorBeltParent->ChildCount(), 1);
    ASSERT_EQ(manager->waitingSlotList.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(manager->waitingSlotList[i].Get(), slots[i]);
        EXPECT_TRUE(slots[i]->IsActive);
    }
}

TEST_F(LevelFlowTest, ADamagedCounterPlaysTheFirstLevelAndSaysSo) {
    Engine::LogCapture log;
    StartBoard(NumberedLevels(20), -3);
    EXPECT_EQ(BuiltLevel(), 0);
    bool isReported = false;
    // The key in quotes and the bad value must stand in the same error line; two separate messages
    // would not pass.
    for (const auto& line : log.Lines())
        isReported = isReported || (line.level == Engine::LogLevel::Error && line.text.find("\"LEVEL\"") != std::string::npos &&
                                    line.text.find("-3") != std::string::npos);
    EXPECT_TRUE(isReported);
    UIManager::onLevelCompleteSet.Raise(3);
    // The win counts from level 0, which was played, so the negative counter is replaced by a
    // usable one.
    EXPECT_EQ(SavedCounter(), 1);
}

TEST_F(LevelFlowTest, ASecondManagerBuildsItsOwnBoardButTheFirstStaysTheInstance) {
    StartBoard(NumberedLevels(3), 1);
    SortwellGameManager* first = manager;
    auto database = std::make_shared<LevelsDatabase>();
    database->levels = NumberedLevels(3);
    SortwellGameManager& second = MakeManager(database, "Manager2");
    world.Step(Frame);
    EXPECT_EQ(SortwellGameManager::instance.Get(), first);
    // Both managers read the same saved counter, 1, so the second also builds level 1 with its two
    // lines.
    EXPECT_EQ(second.traysCtrs.size(), 2u);

    // Once the first is gone, the next manager to be made takes its place.
    world.Destroy(&first->GetGameObject());
    world.Step(Frame);
    // The second manager is still alive but is not promoted. The place is taken only when a
    // manager is made, which is why the third holds it below before any frame has run.
    EXPECT_FALSE(SortwellGameManager::instance);
    SortwellGameManager& third = MakeManager(database, "Manager3");
    EXPECT_EQ(SortwellGameManager::instance.Get(), &third);
}

TEST_F(LevelFlowTest, DeferredActionsRunOnceAfterTheirDelayAndDieWithTheManager) {
    StartBoard(std::vector<LevelData>{LevelData{}});
    std::vector<double> ran;
    const double start = Now();
    // Actions run in order of their delay, not of their registration: the zero delay is asked for
    // second but lands in ran[0]. It runs in the next frame, not inside the call. The empty action
    // is accepted and adds nothing.
    SortwellGameManager::CallWaitAction(0.25f, [&] { ran.push_back(Now() - start); });
    SortwellGameManager::CallWaitAction(0.0f, [&] { ran.push_back(Now() - start); });
    SortwellGameManager::CallWaitAction(0.1f, nullptr);
    Run(1.0);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_NEAR(ran[0], Frame, 1e-6);
    EXPECT_NEAR(ran[1], 0.25, Slack);

    int late = 0;
    SortwellGameManager::CallWaitAction(0.5f, [&] { ++late; });
    // Destroying the manager drops the action that is still waiting, so a callback does not
    // outlive the board it was meant for.
    world.Destroy(&manager->GetGameObject());
    Run(1.0);
    EXPECT_EQ(late, 0);
    SortwellGameManager::CallWaitAction(0.0f, [&] { ++late; });  // no manager: dropped
    Run(0.1);
    EXPECT_EQ(late, 0);
}

// --- board construction ---

struct LineCase {
    int lines;
    std::vector<float> x;  // offsets from the anchor
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.lines << " lines"; }

class TrayLinePlacementTest : public LevelFlowTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TrayLinePlacementTest, LinesStandAlongXFromTheAnchor) {
    LevelData level;
    level.trayLines.resize(static_cast<size_t>(GetParam().lines));
    StartBoard(std::vector<LevelData>{level});
    ASSERT_EQ(manager->traysCtrs.size(), GetParam().x.size());
    for (size_t i = 0; i < GetParam().x.size(); ++i) {
        const glm::vec3 at = LineAt(i).GetGameObject().Position();
        // Only x comes from a sum, so it gets a tolerance; y and z must equal the anchor exactly.
        EXPECT_NEAR(at.x, TrayLineAnchor.x + GetParam().x[i], 1e-5f) << "line " << i;
        EXPECT_EQ(at.y, TrayLineAnchor.y);
        EXPECT_EQ(at.z, TrayLineAnchor.z);
        EXPECT_EQ(LineAt(i).GetGameObject().Parent(), trayLineParent);
        EXPECT_TRUE(LineAt(i).trays.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(LevelFlow, TrayLinePlacementTest,
                         ::testing::Values(LineCase{1, {1.3f}}, LineCase{2, {0.0f, 2.7f}},
                                           LineCase{3, {0.0f, 2.7f, 8.1f}}, LineCase{4, {0.0f, 2.7f, 8.1f, 16.2f}}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return "Lines" + std::to_string(info.param.lines); });

TEST_F(LevelFlowTest, BeltsAndTraysAreBuiltFromTheirRecords) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot6, TypeColor::Pink), TrayOf(TypeTray::Slot8, TypeColor::Yellow, true)})};
    ConveyorBeltData belt = BeltOf({TypeColor::Orange, TypeColor::Purple}, {1.0f, 0.5f, -3.0f}, TypeConveyorBelt::ConveyorBelt2);
    belt.rotation = {0.0f, 90.0f, 0.0f};
    level.conveyorBelts = {belt};
    StartBoard(std::vector<LevelData>{level});

    ConveyorBelt& built = BeltAt(0);
    EXPECT_EQ(built.type, TypeConveyorBelt::ConveyorBelt2);
    EXPECT_EQ(built.GetGameObject().name, "BentBelt");
    EXPECT_EQ(built.GetGameObject().Parent(), conveyorBeltParent);
    EXPECT_LT(glm::distance(built.GetGameObject().Position(), belt.position), 1e-5f);
    // A quarter turn about y carries the belt's local +z onto world +x, which checks both the unit
    // and the direction of the stored angles.
    const glm::vec3 along = built.GetGameObject().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_LT(glm::distance(along, glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_EQ(CupOn(0, 0).cupColor, TypeColor::Orange);
    EXPECT_EQ(CupOn(0, 1).GetGameObject().name, "Cup" + std::to_string(static_cast<int>(TypeColor::Purple)));
    EXPECT_EQ(CupOn(0, 1).GetGameObject().Parent(), &built.GetGameObject());
    EXPECT_LT(glm::distance(CupOn(0, 1).GetGameObject().Position(), built.positions[1]->Position()), 1e-5f);

    Tray& front = FrontTray(0);
    Tray& back = *LineAt(0).trays[1].Get();
    EXPECT_EQ(front.trayType, TypeTray::Slot6);
    EXPECT_EQ(front.trayColor, TypeColor::Pink);
    EXPECT_EQ(front.CurrentState, TrayState::Active);
    EXPECT_EQ(back.slotPositions.size(), 8u);
    EXPECT_TRUE(back.IsHide);
    EXPECT_TRUE(back.objectHide->IsActiveSelf());
    EXPECT_EQ(back.sizeDefault, glm::vec3(0.4f));
}

// Kinds 9, 12 and -1 lie outside the tables. Each bad record is dropped by itself and its
// neighbours close up: the second tray becomes the only one, and the belt of three keeps two cups.
TEST_F(LevelFlowTest, ContentWithoutATableEntryIsReportedAndLeftOut) {
    Engine::LogCapture log;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(static_cast<TypeTray>(9), TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Red, static_cast<TypeColor>(12), TypeColor::Blue}),
                           BeltOf({TypeColor::Red}, {2.0f, 0.0f, -5.0f}, static_cast<TypeConveyorBelt>(-1))};
    StartBoard(std::vector<LevelData>{level});
    EXPECT_EQ(LineAt(0).trays.size(), 1u);
    ASSERT_EQ(manager->conveyorBelts.size(), 1u);
    EXPECT_EQ(BeltAt(0).GetTotalCups(), 2);
    EXPECT_TRUE(log.Contains("tray kind 9"));
    EXPECT_TRUE(log.Contains("colour 12"));
    EXPECT_TRUE(log.Contains("belt kind -1"));
}

TEST_F(LevelFlowTest, DeleteAllClearsTheBoardAndTheWaitingCupsButKeepsTheSlots) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    // The only tray is red, so the two green cups have to go to a waiting slot. That gives
    // DeleteAll cups to clear that are no longer in a belt's row.
    level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Green, TypeColor::Red}), BeltOf({TypeColor::Red}, {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    PressArrow(BeltAt(0));
    Run(1.0);
    ASSERT_EQ(slots[0]->cups.size(), 2u);
    Engine::Ref<Cup> waiting(slots[0]->cups[0].Get());
    // Guards the later check: the list still holds entries after the cups have landed, so finding
    // it empty afterwards is the work of DeleteAll.
    ASSERT_FALSE(manager->listCupAnim.empty());

    manager->DeleteAll();
    EXPECT_TRUE(manager->traysCtrs.empty());
    EXPECT_TRUE(manager->conveyorBelts.empty());
    EXPECT_TRUE(manager->listCupAnim.empty());
    EXPECT_TRUE(slots[0]->cups.empty());
    EXPECT_FALSE(slots[0]->IsActive) << "the slot's flag waits for the next level";
    world.Step(Frame);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(conveyorBeltParent->ChildCount(), 0);
    EXPECT_EQ(trayLineParent->ChildCount(), 0);
    EXPECT_EQ(slots[0]->GetGameObject().ChildCount(), 4) << "the places stay";

    const int objects = world.ObjectCount();
    manager->DeleteAll();  // an empty board: nothing changes
    world.Step(Frame);
    EXPECT_EQ(world.ObjectCount(), objects);
}

struct CameraCase {
    int width;
    int height;
    float fieldOfView;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CameraFitTest : public LevelFlowTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraFitTest, TheViewWidensWithTallerScreens) {
    world.SetScreenSize(GetParam().width, GetParam().height);
    StartBoard(std::vector<LevelData>{LevelData{}});
    Run(0.6);
    // Catches a fit that jumps straight to its target; the second look, 0.65 s later, expects it
    // to have arrived.
    EXPECT_GT(std::abs(camera->fieldOfView - GetParam().fieldOfView), 0.01f) << "still on its way";
    Run(0.65);
    EXPECT_NEAR(camera->fieldOfView, GetParam().fieldOfView, 0.005f);
}

// Only the ratio of height to width matters: 768x1024 and 1536x2048 agree. The values fit a
// straight line from 13.2 at ratio 1.33 to 15.0 at 2.11, held at both ends. For 1080x1920 the
// ratio is 1.778, which gives 13.2 + 1.8 * 0.448 / 0.78 = 14.23; 1080x2400 is beyond the upper end
// and stays at 15.0.
INSTANTIATE_TEST_SUITE_P(LevelFlow, CameraFitTest,
                         ::testing::Values(CameraCase{1080, 1920, 14.23f}, CameraCase{768, 1024, 13.21f},
                                           CameraCase{1080, 2400, 15.0f}, CameraCase{1536, 2048, 13.21f},
                                           CameraCase{1920, 1080, 13.2f}, CameraCase{1000, 2110, 15.0f}),
                         [](const ::testing::TestParamInfo<CameraCase>& info) {
                             return "Screen" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(LevelFlowTest, WithoutACameraTheFitDoesNothing) {
    StartBoard(std::vector<LevelData>{LevelData{}}, 0, false);
    // Cleared before the first frame, so the fit never gets hold of a camera. The 1.5 s that
    // follow are longer than the fit needs in the tests above, so an unchanged view means it did
    // not run.
    manager->_camera = nullptr;
    Run(1.5);
    EXPECT_EQ(camera->fieldOfView, 30.0f);
}

} // namespace
} // namespace BoardTest
