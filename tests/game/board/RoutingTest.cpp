#include "BoardFixture.h"

namespace BoardTest {
namespace {

class RoutingTest : public BoardFixture {};

// The front-cup scan: same-coloured followers directly behind the tapped cup, stopping at the
// first other colour and passing over cups still out on an earlier send.
TEST_F(RoutingTest, FollowersAreTheSameColouredRunBehindTheFrontCup) {
    struct Case {
        std::vector<TypeColor> belt;
        std::vector<size_t> alreadySent;  // row indexes already in listCupAnim
        std::vector<size_t> expected;     // row indexes sent, front first
    };
    const TypeColor R = TypeColor::Red, B = TypeColor::Blue;
    const Case cases[] = {
        {{R, R, B, R}, {}, {0, 1}},
        {{R, R, R}, {1}, {0, 2}},
        {{R, B, R}, {}, {0}},
        {{R, R, R, R}, {1, 2}, {0, 3}},
    };
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    for (size_t k = 0; k < std::size(cases); ++k)
        level.conveyorBelts.push_back(BeltOf(cases[k].belt, {-3.0f + 2.0f * static_cast<float>(k), 0.0f, -5.0f}));
    StartBoard(std::vector<LevelData>{level});

    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(::testing::Message() << "case " << k);
        const std::vector<Cup*> row = CupsOn(k);
        for (size_t i : c.alreadySent) manager->listCupAnim.emplace_back(row[i]);

        manager->OnCupClicked(*row[0]);

        const std::vector<Cup*> anim = Raw(manager->listCupAnim);
        for (size_t i = 0; i < row.size(); ++i) {
            const bool isSent = std::find(c.expected.begin(), c.expected.end(), i) != c.expected.end();
            const bool wasListed = std::find(c.alreadySent.begin(), c.alreadySent.end(), i) != c.alreadySent.end();
            EXPECT_EQ(row[i]->IsAnim, isSent) << "cup " << i;
            // The tapped cup never joins the followers' list; the followers it sent do, once.
            const long listed = std::count(anim.begin(), anim.end(), row[i]);
            EXPECT_EQ(listed, (isSent && i > 0) || wasListed ? 1 : 0) << "cup " << i;
        }
    }
}

// Routing order: the fullest front tray first, then the line standing furthest left; the
// completion gets the list only when the last line of that order took cups.
TEST_F(RoutingTest, TheFullestFrontTrayIsOfferedFirstThenTheLeftmost) {
    struct Case {
        std::vector<int> held;     // cups already in each line's front tray
        std::vector<float> x;      // world x of each line
        size_t expectedLine;
    };
    const Case cases[] = {
        {{0, 1, 1}, {0.0f, 2.7f, 8.1f}, 1},
        {{1, 1, 0}, {5.0f, 2.0f, 0.0f}, 1},
        {{0, 0, 0}, {9.0f, 1.0f, 5.0f}, 1},
        {{2, 0, 3}, {0.0f, 1.0f, 2.0f}, 2},
        {{0, 0, 0}, {1.0f, 1.0f, 1.0f}, 0},
    };
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)}), LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)}),
                       LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 1)), BeltOf(Repeat(TypeColor::Red, 8), {3.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    Cup& sent = CupOn(0, 0);
    const std::vector<Cup*> fillers = CupsOn(1);

    for (const Case& c : cases) {
        size_t filler = 0;
        for (size_t line = 0; line < 3; ++line) {
            Tray& tray = FrontTray(line);
            tray.cups.clear();
            for (int k = 0; k < c.held[line]; ++k) tray.cups.emplace_back(fillers[filler++]);
            GameObject& object = LineAt(line).GetGameObject();
            object.SetPosition({c.x[line], 0.0f, object.Position().z});
        }
        CupList list{&sent};
        manager->PlaceCupsInTrays(list, nullptr);
        for (size_t line = 0; line < 3; ++line) {
            const std::vector<Cup*> held = Raw(FrontTray(line).cups);
            EXPECT_EQ(std::count(held.begin(), held.end(), &sent), line == c.expectedLine ? 1 : 0)
                << "case with line " << c.expectedLine << ", line " << line;
        }
    }
}

TEST_F(RoutingTest, TheCompletionGetsTheListOnlyWhenTheLastLineInOrderAccepts) {
    LevelData level;
    // Line 1 has no trays, line 2 is green: neither accepts red.
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)}), LineOf({}),
                       LineOf({TrayOf(TypeTray::Slot3, TypeColor::Green)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 4)), BeltOf({TypeColor::Green}, {3.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});

    int calls = 0;
    CupList* received = nullptr;
    auto record = [&](CupList* list) {
        ++calls;
        received = list;
    };
    const std::vector<Cup*> row = CupsOn(0);
    CupList reds{row[0], row[1], row[2], row[3]};
    EXPECT_FALSE(manager->PlaceCupsInTrays(reds, record));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, nullptr);
    EXPECT_EQ(Raw(reds), (std::vector<Cup*>{row[3]})) << "the red tray took what it had room for";

    // Emptied by an earlier line, the list is "accepted" by any later line that has a tray.
    CupList empty;
    EXPECT_TRUE(manager->PlaceCupsInTrays(empty, record));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(received, &empty);

    // The green line stands last in the order (front counts 3, 0, 0; then x).
    CupList greens{&CupOn(1, 0)};
    EXPECT_TRUE(manager->PlaceCupsInTrays(greens, record));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(received, &greens);
    EXPECT_TRUE(greens.empty());
}

TEST_F(RoutingTest, OneSendCanFillTwoTraysAndResetsTheCombo) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Blue)}),
                       LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Blue)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2), {-2.0f, 0.0f, -5.0f}),
                           BeltOf(Repeat(TypeColor::Red, 5), {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});

    PressArrow(BeltAt(0));  // two reds into the left Slot4 (equal counts, smaller x)
    ASSERT_EQ(FrontTray(0).cups.size(), 2u);
    Run(1.0);
    manager->CountCheckCombo = 5;
    ClearRecords();

    const std::vector<Cup*> five = CupsOn(1);
    PressArrow(BeltAt(1));
    EXPECT_EQ(manager->CountCheckCombo, 0);
    // The fuller left tray takes the first two, the right one the other three.
    const std::vector<Cup*> left = Raw(FrontTray(0).cups);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[2], five[0]);
    EXPECT_EQ(left[3], five[1]);
    EXPECT_EQ(Raw(FrontTray(1).cups), (std::vector<Cup*>{five[2], five[3], five[4]}));
    for (WaitingSlot* slot : slots) EXPECT_TRUE(slot->cups.empty());

    // Both trays leave: the first departure after the reset plays nothing, the second "Combo1".
    Run(2.0);
    EXPECT_EQ(manager->CountCheckCombo, 2);
    EXPECT_EQ(SoundCount("Combo1"), 1);
    EXPECT_EQ(SoundCount("Combo2"), 0);
}

TEST_F(RoutingTest, GroupsNoTrayTakesGoToTheFullestWaitingSlotFirst) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Green)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2), {-2.0f, 0.0f, -5.0f}),
                           BeltOf(Repeat(TypeColor::Red, 3), {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    manager->CountCheckCombo = 4;

    PressArrow(BeltAt(0));  // all slots empty: the leftmost takes both
    Run(1.0);
    ASSERT_EQ(slots[0]->cups.size(), 2u);
    const std::vector<Cup*> three = CupsOn(1);
    PressArrow(BeltAt(1));
    Run(1.0);
    EXPECT_EQ(Raw(slots[0]->cups).size(), 4u);
    EXPECT_EQ(Raw(slots[0]->cups)[2], three[0]);
    EXPECT_EQ(Raw(slots[0]->cups)[3], three[1]);
    EXPECT_EQ(Raw(slots[1]->cups), (std::vector<Cup*>{three[2]}));
    EXPECT_TRUE(slots[2]->cups.empty());
    EXPECT_EQ(manager->CountCheckCombo, 4) << "a send that goes only into waiting slots leaves the combo alone";
}

TEST_F(RoutingTest, APartlyPlacedSendRetriesFromItsFirstLeftoverCupTwoSecondsLater) {
    options.slotCount = 0;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 6))};
    StartBoard(std::vector<LevelData>{level});
    const std::vector<Cup*> row = CupsOn(0);
    Tray& second = *LineAt(0).trays[1].Get();

    manager->CountCheckCombo = 3;
    PressArrow(BeltAt(0));
    const double sentAt = Now();
    EXPECT_EQ(FrontTray(0).cups.size(), 4u);
    EXPECT_EQ(manager->CountCheckCombo, 0);
    EXPECT_FALSE(row[4]->IsAnim);
    EXPECT_FALSE(row[5]->IsAnim);

    ASSERT_TRUE(RunUntil([&] { return row[4]->IsAnim; }, 3.0));
    EXPECT_NEAR(Now() - sentAt, 2.0, Slack);
    // The leftover follower is still listed from the first send, so the retry carries only
    // its front cup.
    EXPECT_EQ(Raw(second.cups), (std::vector<Cup*>{row[4]}));
    EXPECT_FALSE(row[5]->IsAnim);
}

TEST_F(RoutingTest, ASendThatFindsNoPlaceEndsTheLevelSixTenthsOfASecondLater) {
    options.slotCount = 0;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Green, TypeColor::Red})};
    StartBoard(std::vector<LevelData>{level});
    int gameOvers = 0;
    UIManager::setGameoverDelegate.Add([&] { ++gameOvers; });
    ClearRecords();

    Cup& front = CupOn(0, 0);
    Cup& follower = CupOn(0, 1);
    PressArrow(BeltAt(0));
    const double sentAt = Now();
    // Hit, press effect, and the refusal of the send.
    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 3);
    EXPECT_TRUE(manager->listCupAnim.empty()) << "the follower was taken out again";
    EXPECT_EQ(BeltAt(0).GetCupAt(0), &front);
    EXPECT_FALSE(front.IsAnim);
    EXPECT_FALSE(follower.IsAnim);

    ASSERT_TRUE(RunUntil([&] { return gameOvers > 0; }, 2.0));
    EXPECT_NEAR(Now() - sentAt, 0.6, Slack);
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_EQ(HapticCount(HapticKind::Failure), 1);
    Run(3.0);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(RoutingTest, ComboFeedbackPlaysOnTheSecondAndThirdDepartureAfterAReset) {
    StartBoard(std::vector<LevelData>{LevelData{}});
    ClearRecords();
    manager->CountCheckCombo = 0;
    std::vector<std::string> heard;
    for (int departure = 0; departure < 5; ++departure) {
        const size_t before = sounds.size();
        manager->CallEffectCombo();
        heard.push_back(sounds.size() > before ? sounds.back().name : "-");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"-", "Combo1", "Combo2", "-", "-"}));
    EXPECT_EQ(HapticCount(HapticKind::Success), 2);
    EXPECT_TRUE(manager->effectCombo1->IsPlaying());
    EXPECT_TRUE(manager->effectCombo2->IsPlaying());

    // Without the effect nothing plays at all, sound included.
    ClearRecords();
    manager->effectCombo1 = nullptr;
    manager->CountCheckCombo = 1;
    manager->CallEffectCombo();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(haptics.empty());
    EXPECT_EQ(manager->CountCheckCombo, 2);
}

} // namespace
} // namespace BoardTest
