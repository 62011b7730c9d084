#include "BoardFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BoardTest {
namespace {

class TapInputTest : public BoardFixture {
protected:
    // One red belt and a red tray line, so a press has somewhere to send its cups.
    void StartRedBoard(std::vector<TypeColor> beltColors = Repeat(TypeColor::Red, 3)) {
        LevelData level;
        level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
        level.conveyorBelts = {BeltOf(beltColors)};
        StartBoard(std::vector<LevelData>{level});
        ClearRecords();
    }
};

TEST_F(TapInputTest, APressThatHitsNothingGivesNoVibration) {
    StartRedBoard();
    PressPixel({5.0f, 5.0f});  // a screen corner, far from the board
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(FrontTray(0).cups.empty());
}

TEST_F(TapInputTest, APressOnACupGivesFeedbackButSendsNothing) {
    StartRedBoard();
    Cup& front = CupOn(0, 0);
    const glm::vec3 before = front.GetGameObject().Position();
    PressPixel(PixelOf(front.GetGameObject(), {0.0f, 0.25f, 0.0f}));

    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 1);
    EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 1);
    EXPECT_EQ(SoundCount("Click"), 1);
    EXPECT_FALSE(front.IsAnim);
    EXPECT_TRUE(FrontTray(0).cups.empty());
    // The shake wanders and comes back to where the cup stood.
    bool hasMoved = false;
    for (int i = 0; i < 6; ++i) {
        world.Step(Frame);
        hasMoved = hasMoved || glm::distance(front.GetGameObject().Position(), before) > 1e-4f;
    }
    EXPECT_TRUE(hasMoved);
    Run(0.1);
    EXPECT_LT(glm::distance(front.GetGameObject().Position(), before), 1e-4f);
}

TEST_F(TapInputTest, APressOnAReadyArrowGivesTwoLightImpactsAndSendsTheFrontGroup) {
    StartRedBoard();
    const std::vector<Cup*> cups = CupsOn(0);
    PressArrow(BeltAt(0));

    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 2);
    EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 0);
    EXPECT_EQ(Raw(FrontTray(0).cups), cups);
    EXPECT_EQ(manager->BeltCurrent.Get(), &BeltAt(0));
    EXPECT_FALSE(ArrowOf(BeltAt(0)).GetComponent<ClickEffect>()->Isclick);
}

TEST_F(TapInputTest, AnArrowPressedTwiceWithinHalfASecondSendsOnce) {
    StartRedBoard({TypeColor::Red, TypeColor::Green, TypeColor::Red});
    ConveyorBelt& belt = BeltAt(0);
    PressArrow(belt);
    Run(0.3);
    ASSERT_EQ(belt.GetCupAt(0)->cupColor, TypeColor::Green);
    PressArrow(belt);  // the press effect is not ready yet
    Run(0.05);
    EXPECT_EQ(FrontTray(0).cups.size(), 1u);
    EXPECT_FALSE(belt.GetCupAt(0)->IsAnim);

    Run(0.3);  // ready again: this press goes through, and the green group finds no place
    EXPECT_TRUE(ArrowOf(belt).GetComponent<ClickEffect>()->Isclick);
}

TEST_F(TapInputTest, TheArrowOfAnEmptyBeltOnlyGivesTheHitImpact) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({})};
    StartBoard(std::vector<LevelData>{level});
    ClearRecords();
    PressArrow(BeltAt(0));
    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 1);
    EXPECT_EQ(haptics.size(), 1u);
    EXPECT_TRUE(ArrowOf(BeltAt(0)).GetComponent<ClickEffect>()->Isclick);
}

TEST_F(TapInputTest, APressOnAnInterfaceElementOverTheBoardIsIgnored) {
    StartRedBoard();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    GameObject& panel = world.CreateObject("Panel", &canvas);
    panel.AddComponent<Engine::RectTransform>().sizeDelta = {1080.0f, 1920.0f};
    panel.AddComponent<Engine::Image>();
    PressArrow(BeltAt(0));
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(FrontTray(0).cups.empty());

    panel.SetActive(false);
    PressArrow(BeltAt(0));
    EXPECT_EQ(FrontTray(0).cups.size(), 3u);
}

TEST_F(TapInputTest, RefusedSendsShakeAndGiveAMediumImpact) {
    StartRedBoard();
    Cup& front = CupOn(0, 0);
    Cup& second = CupOn(0, 1);

    manager->OnCupClicked(second);  // not at the front
    manager->Isplayinganimation = true;
    manager->OnCupClicked(front);
    manager->Isplayinganimation = false;
    BeltAt(0).UpdateActive(false);
    manager->OnCupClicked(front);
    EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 3);
    EXPECT_TRUE(FrontTray(0).cups.empty());

    // A moving cup is passed over without a word.
    BeltAt(0).UpdateActive(true);
    front.IsMove = true;
    manager->OnCupClicked(front);
    EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 3);
    EXPECT_TRUE(FrontTray(0).cups.empty());
}

TEST_F(TapInputTest, ToolsModeBuildsNothingAndReadsNoPointer) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Green, 2))};
    auto database = std::make_shared<LevelsDatabase>();
    database->levels = {level};
    MakeSlots();
    manager = &MakeManager(database);
    manager->IsTools = true;
    Run(3.0);
    EXPECT_TRUE(manager->traysCtrs.empty());
    EXPECT_TRUE(manager->conveyorBelts.empty());
    EXPECT_EQ(world.Routines().RunningCount(), 0) << "no end-of-level watch in authoring mode";
    EXPECT_EQ(UIManager::gameState, GameState::GAME);

    // A board laid out by hand does not answer presses either.
    manager->LoadTrayLines(level.trayLines);
    manager->LoadConveyorBelts(level.conveyorBelts);
    ClearRecords();
    PressArrow(BeltAt(0));
    EXPECT_TRUE(haptics.empty());
    EXPECT_FALSE(CupOn(0, 0).IsAnim);
    EXPECT_EQ(LineAt(0).trays[0]->CurrentState, TrayState::None);
}

// From the third cup of a group on there is a frame in which the front cup is already bound
// for a tray and stands still at the front, but the tray has not taken it off the belt yet. A
// press in exactly that frame must count as a press on a cup that is still moving.
TEST_F(TapInputTest, APressOnAFrontCupAlreadyBoundForATraySendsNothing) {
    options.beltMarkers = 12;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)}), LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    std::vector<TypeColor> row = Repeat(TypeColor::Red, 8);
    row.push_back(TypeColor::Blue);  // keeps the second group apart from the first
    level.conveyorBelts = {BeltOf(row)};
    StartBoard(std::vector<LevelData>{level});
    ConveyorBelt& belt = BeltAt(0);
    Tray& eight = FrontTray(0);
    Tray& three = FrontTray(1);
    PressArrow(belt);
    ASSERT_EQ(eight.cups.size(), 8u);

    const ClickEffect& effect = *ArrowOf(belt).GetComponent<ClickEffect>();
    bool isRaced = false;
    for (int frame = 0; frame < 120 && !isRaced; ++frame) {
        world.Step(Frame);
        const Cup* front = belt.GetCupAt(0);
        if (!front || front->cupColor != TypeColor::Red || !effect.Isclick) continue;
        if (front->IsAnim && front->CurrentState == CupState::Active && !front->IsMove) {
            PressArrow(belt);
            isRaced = true;
        }
    }
    ASSERT_TRUE(isRaced) << "no frame showed a bound front cup standing still";
    EXPECT_TRUE(three.cups.empty()) << "a cup bound for the first tray was sent a second time";
    for (const auto& slot : slots) EXPECT_TRUE(slot->cups.empty());

    EXPECT_TRUE(RunUntil([&] {
        return std::all_of(eight.cups.begin(), eight.cups.end(), [](const auto& c) { return c->CurrentState == CupState::Tray; });
    }, 3.0)) << "every cup of the first send leaves for the first tray";
    EXPECT_TRUE(three.cups.empty());
}

} // namespace
} // namespace BoardTest
