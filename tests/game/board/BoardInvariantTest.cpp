#include "BoardFixture.h"
#include <functional>

#include "game/board/BoardInvariant.h"

namespace BoardTest {
namespace {

class BoardInvariantTest : public BoardFixture {
public:  // the cases of the table below break the board through the fixture
    // Reds parked in a slot, a red group on its way to the red tray, blues still on a belt.
    void StartMixedBoard() {
        level.trayLines = {LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Blue)}),
                           LineOf({TrayOf(TypeTray::Slot3, TypeColor::Green)})};
        level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 4), {-2.0f, 0.0f, -5.0f}),
                               BeltOf({TypeColor::Blue, TypeColor::Blue, TypeColor::Blue}, {0.0f, 0.0f, -5.0f}),
                               BeltOf(Repeat(TypeColor::Green, 3), {2.0f, 0.0f, -5.0f})};
        StartBoard(level);
        PressArrow(BeltAt(1));  // the blues park in a slot: no blue tray at the front
        Run(1.0);
        PressArrow(BeltAt(0));  // four reds on their way to the red tray
        world.Step(Frame);
    }
    LevelData level;
};

TEST_F(BoardInvariantTest, HoldsOnEveryFrameOfAnOrdinaryGameAndAfterTheClear) {
    StartMixedBoard();
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_EQ(BoardInvariant(*manager, level), "") << "frame " << frame;
        if (frame == 120) PressArrow(BeltAt(2));
        world.Step(Frame);
    }
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_TRUE(manager->conveyorBelts.empty()) << "the board has been cleared";
}

// Each break of the rules, made by hand on a live board, is named.
struct Break {
    const char* name;
    std::function<void(BoardInvariantTest&)> breakIt;
    const char* expected;  // part of the message
};

void PrintTo(const Break& b, std::ostream* out) { *out << b.name; }

class BoardInvariantBreak : public BoardInvariantTest, public ::testing::WithParamInterface<Break> {};

TEST_P(BoardInvariantBreak, IsNamed) {
    StartMixedBoard();
    ASSERT_EQ(BoardInvariant(*manager, level), "");
    ASSERT_EQ(slots[0]->cups.size(), 3u);
    GetParam().breakIt(*this);
    const std::string message = BoardInvariant(*manager, level);
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

const Break Breaks[] = {
    {"CupInTwoTrays", [](BoardInvariantTest& t) { t.FrontTray(1).cups.push_back(t.FrontTray(0).cups.front()); },
     "is counted twice"},
    {"CupOnTwoBelts", [](BoardInvariantTest& t) { t.BeltAt(2).cupsOnBelt.push_back(t.BeltAt(0).cupsOnBelt.back()); },
     "is on two belts"},
    {"ParkedCupDropped", [](BoardInvariantTest& t) { t.slots[0]->cups.pop_back(); }, "but the board holds 2"},
    {"TwoParkedCupsOnOnePlace",
     [](BoardInvariantTest& t) {
         t.slots[0]->cups[1]->GetGameObject().SetParent(t.slots[0]->cups[0]->GetGameObject().Parent(), true);
     },
     "shares its place"},
    {"BeltCupOnItsWayToNowhere", [](BoardInvariantTest& t) { t.CupOn(2, 1).IsAnim = true; }, "no tray or slot counts it"},
    {"BoundCupLeftOrdinary", [](BoardInvariantTest& t) { t.CupOn(0, 0).IsAnim = false; }, "as an ordinary cup"},
    {"TrayOverfull",
     [](BoardInvariantTest& t) {
         for (int k = 0; k < 4; ++k) t.FrontTray(1).cups.emplace_back(&t.CupOn(2, 0));
     },
     "has 3 places"},
    {"CupTheLevelLacks", [](BoardInvariantTest& t) { t.level.conveyorBelts[2].cups.push_back(CupOf(TypeColor::Green)); },
     "the level has 4 Green cups but the board holds 3"},
};

INSTANTIATE_TEST_SUITE_P(Rules, BoardInvariantBreak, ::testing::ValuesIn(Breaks),
                         [](const ::testing::TestParamInfo<Break>& info) { return std::string(info.param.name); });

} // namespace
} // namespace BoardTest
