#include "BoardFixture.h"
#include "engine/core/LogCapture.h"

namespace BoardTest {
namespace {

// Levels told apart by their number of (empty) tray lines.
std::vector<LevelData> NumberedLevels(int count) {
    std::vector<LevelData> levels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)].trayLines.resize(static_cast<size_t>(i + 1));
    return levels;
}

class CaptureFlagsTest : public BoardFixture {
public:
    int BuiltLevel() const { return manager->traysCtrs.empty() ? -1 : static_cast<int>(manager->traysCtrs.size()) - 1; }
    void MakeUi() {
        Engine::LogCapture quiet;
        world.CreateObject("UI").AddComponent<UIManager>();
        UIManager::onTotorial.Assign([this](int id) { tutorials.push_back(id); });
        world.Step(Frame);
        UIManager::gameState = GameState::GAME;
    }
    std::vector<int> tutorials;
};

// Capture mode records the first level whatever the counter says, on every rebuild, while the
// counter and the tutorial check go on as in play.
TEST_F(CaptureFlagsTest, CaptureModeBuildsTheFirstLevelEveryTimeButAsksForTheSavedLevelsTutorial) {
    MakeUi();
    StartBoard(NumberedLevels(12), 5, false);
    manager->IsVideo = true;
    world.Step(Frame);
    EXPECT_EQ(BuiltLevel(), 0);
    Run(0.5);
    EXPECT_EQ(tutorials, (std::vector<int>{2})) << "level index 5 has the third step";

    // A win saves 1 (the played index plus one); the rebuilds still show the first level, while
    // their tutorial checks follow the counter: 1, then 10 as set by hand.
    UIManager::onLevelCompleteSet.Raise(3);
    EXPECT_EQ(UISystems::PlayerPrefsManager::GetInt("LEVEL", -1), 1);
    tutorials.clear();
    UIManager::onNextLevelButtonPressed.Raise();
    EXPECT_EQ(BuiltLevel(), 0);
    UISystems::PlayerPrefsManager::SetInt("LEVEL", 10);
    UIManager::onRetryButtonPressed.Raise();
    EXPECT_EQ(BuiltLevel(), 0);
    Run(0.5);
    EXPECT_EQ(tutorials, (std::vector<int>{1, 3}));
}

// In authoring mode nothing starts by itself, but a rebuild asked for by the interface still
// lays out the level, coloured on the neutral cup and with no tray ready to take cups.
TEST_F(CaptureFlagsTest, AuthoringModeStillLaysOutALevelOnRequest) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Red, TypeColor::Red})};
    StartBoard(std::vector<LevelData>{level}, 0, false);
    manager->IsTools = true;
    Run(1.0);
    EXPECT_TRUE(manager->conveyorBelts.empty());

    UIManager::onNextLevelButtonPressed.Raise();
    ASSERT_EQ(manager->conveyorBelts.size(), 1u);
    EXPECT_EQ(CupOn(0, 0).GetGameObject().name, "NeutralCup");
    EXPECT_EQ(CupOn(0, 0).cupRenderer->GetMaterial(1), materials[static_cast<size_t>(TypeColor::Red)]);
    EXPECT_EQ(FrontTray(0).CurrentState, TrayState::None);
    ClearRecords();
    PressArrow(BeltAt(0));
    Run(0.5);
    EXPECT_TRUE(FrontTray(0).cups.empty()) << "taps stay unread";
    EXPECT_EQ(BeltAt(0).cupsOnBelt.size(), 2u);
}

} // namespace
} // namespace BoardTest
