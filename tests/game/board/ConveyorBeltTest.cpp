#include "BoardFixture.h"

namespace BoardTest {
namespace {

class ConveyorBeltTest : public BoardFixture {
protected:
    // Distance from p to the polyline through points.
    static float DistanceToPath(const glm::vec3& p, const std::vector<glm::vec3>& points) {
        float best = glm::distance(p, points.front());
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 a = points[i], b = points[i + 1];
            const glm::vec3 ab = b - a;
            const float length2 = glm::dot(ab, ab);
            const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::distance(p, a + t * ab));
        }
        return best;
    }
    glm::vec3 MarkerPosition(const ConveyorBelt& belt, size_t i) const { return belt.positions.at(i)->Position(); }
};

// A cup three places behind its target follows the track round the bend instead of cutting
// the corner, and arrives within the 0.15 s of one step.
TEST_F(ConveyorBeltTest, ASteppingCupTravelsThroughEveryMarkerOnTheWay) {
    LevelData level;
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 6), {0.0f, 0.0f, -6.0f}, TypeConveyorBelt::ConveyorBelt2)};
    StartBoard(std::vector<LevelData>{level});
    Run(0.5);
    ConveyorBelt& belt = BeltAt(0);
    Cup& mover = CupOn(0, 5);  // on marker 5, round the bend
    ASSERT_LT(glm::distance(mover.GetGameObject().Position(), MarkerPosition(belt, 5)), 1e-4f);

    // Three cups ahead of it leave at once; it is now third in the row.
    belt.cupsOnBelt.erase(belt.cupsOnBelt.begin(), belt.cupsOnBelt.begin() + 3);
    belt.UpdateBelt();
    const double start = Now();
    EXPECT_TRUE(mover.IsMove);
    EXPECT_EQ(mover.CurrentState, CupState::Lock);
    EXPECT_EQ(CupOn(0, 0).CurrentState, CupState::Active);

    const std::vector<glm::vec3> track{MarkerPosition(belt, 5), MarkerPosition(belt, 4), MarkerPosition(belt, 3),
                                       MarkerPosition(belt, 2)};
    bool hasPassedCorner = false;
    double arrivedAt = -1.0;
    double stillAt = -1.0;
    while (Now() - start < 0.3) {
        world.Step(Frame);
        const glm::vec3 p = mover.GetGameObject().Position();
        EXPECT_LT(DistanceToPath(p, track), 1e-3f) << "off the track at " << Now() - start;
        hasPassedCorner = hasPassedCorner || glm::distance(p, MarkerPosition(belt, 3)) < 0.05f;
        if (arrivedAt < 0 && glm::distance(p, MarkerPosition(belt, 2)) < 1e-4f) arrivedAt = Now() - start;
        if (stillAt < 0 && !mover.IsMove) stillAt = Now() - start;
    }
    EXPECT_TRUE(hasPassedCorner);
    EXPECT_GT(arrivedAt, 0.1);
    EXPECT_LE(arrivedAt, 0.15 + Slack);
    EXPECT_NEAR(stillAt, 0.1, Slack) << "a step counts as moving for 0.1 s, shorter than its tween";
}

TEST_F(ConveyorBeltTest, ACupAlreadyOnItsMarkerStillTakesAShortStep) {
    LevelData level;
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2))};
    StartBoard(std::vector<LevelData>{level});
    Cup& front = CupOn(0, 0);
    const glm::vec3 at = front.GetGameObject().Position();
    BeltAt(0).UpdateBelt();
    EXPECT_TRUE(front.IsMove);
    EXPECT_TRUE(CupOn(0, 1).IsMove);
    Frames(5);
    EXPECT_TRUE(front.IsMove);
    world.Step(Frame);
    EXPECT_FALSE(front.IsMove);
    EXPECT_LT(glm::distance(front.GetGameObject().Position(), at), 1e-5f);
}

// Two steps close together leave a second "settled" call pending after the first has let the
// cup go; it must not mark the cup as still while it flies.
TEST_F(ConveyorBeltTest, ALateStepDoesNotStillACupThatHasLeft) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2))};
    StartBoard(std::vector<LevelData>{level});
    Cup& front = CupOn(0, 0);
    BeltAt(0).UpdateBelt();
    Run(0.05);
    BeltAt(0).UpdateBelt();
    CupList sent{&front};
    FrontTray(0).AddCups(sent, nullptr);
    ASSERT_TRUE(RunUntil([&] { return front.CurrentState == CupState::Tray; }, 0.2));
    const double left = Now();
    Run(0.1);  // past the second step's call
    EXPECT_TRUE(front.IsMove);
    ASSERT_TRUE(RunUntil([&] { return !front.IsMove; }, 1.0));
    EXPECT_NEAR(Now() - left, 0.67, Slack);
}

// The template form: cups placed in advance under the belt's cup-slot markers.
TEST_F(ConveyorBeltTest, ABeltCanTakeTheCupsItsTemplateCarries) {
    StartBoard(std::vector<LevelData>{LevelData{}});
    GameObject* object = world.Instantiate(BeltTemplate(false), conveyorBeltParent);
    ConveyorBelt& belt = *object->GetComponent<ConveyorBelt>();
    std::vector<Cup*> placed;
    for (int k = 0; k < 4; ++k) {
        GameObject& slot = world.CreateObject("CupSlot" + std::to_string(k), object);
        belt.cupSlots.emplace_back(slot);
        if (k == 1) continue;  // an empty slot leaves no gap
        GameObject& holder = world.CreateObject("Holder", &slot);
        GameObject* cupObject = world.Instantiate(CupTemplate("Preset"), &holder);
        placed.push_back(cupObject->GetComponent<Cup>());
    }
    belt.InitializeBelt();
    EXPECT_EQ(Raw(belt.cupsOnBelt), placed);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LT(glm::distance(placed[i]->GetGameObject().Position(), belt.positions[i]->Position()), 1e-5f);
        EXPECT_EQ(placed[i]->ConveyorBeltCrl.Get(), &belt);
        EXPECT_EQ(placed[i]->CurrentState, i == 0 ? CupState::Active : CupState::Lock);
    }

    // The same for a tray line and the trays on its tray-slot markers.
    GameObject* lineObject = world.Instantiate(TrayLineTemplate(), trayLineParent);
    TraysCtr& line = *lineObject->GetComponent<TraysCtr>();
    std::vector<Tray*> trays;
    for (int k = 0; k < 3; ++k) {
        GameObject* trayObject = world.Instantiate(TrayTemplate(3), lineObject);
        trayObject->SetPosition({20.0f, 0.0f, static_cast<float>(k)});
        line.traySlots.emplace_back(trayObject);
        if (k == 1) {
            world.Destroy(trayObject->GetComponent<Tray>());  // a marker without a tray
        } else {
            trays.push_back(trayObject->GetComponent<Tray>());
        }
    }
    world.Step(Frame);
    line.Init();
    std::vector<Tray*> listed;
    for (const auto& t : line.trays) listed.push_back(t.Get());
    EXPECT_EQ(listed, trays);
    EXPECT_LT(glm::distance(trays[1]->GetGameObject().Position(), line.positions[1]->Position()), 1e-5f);
    EXPECT_EQ(trays[0]->CurrentState, TrayState::None) << "the template form activates nothing";
}

TEST_F(ConveyorBeltTest, TheClosestMarkerBreaksTiesTowardsTheFront) {
    LevelData level;
    level.conveyorBelts = {BeltOf({})};
    StartBoard(std::vector<LevelData>{level});
    const auto& markers = BeltAt(0).positions;
    const glm::vec3 a = markers[2]->Position(), b = markers[3]->Position();
    EXPECT_EQ(ConveyorBelt::FindClosestPositionIndex(0.5f * (a + b), markers), 2);
    EXPECT_EQ(ConveyorBelt::FindClosestPositionIndex(0.49f * a + 0.51f * b, markers), 3);
    EXPECT_EQ(ConveyorBelt::FindClosestPositionIndex(a, {}), -1);
    EXPECT_EQ(TraysCtr::FindClosestPositionIndex(0.5f * (a + b), markers), 2);
    EXPECT_EQ(TraysCtr::FindClosestPositionIndex(a, {}), -1);
}

TEST_F(ConveyorBeltTest, RowQueriesAndStates) {
    LevelData level;
    level.conveyorBelts = {BeltOf({TypeColor::Red, TypeColor::Blue}), BeltOf({TypeColor::Green}, {3.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    ConveyorBelt& belt = BeltAt(0);
    Cup& stranger = CupOn(1, 0);
    EXPECT_EQ(belt.GetCupIndex(stranger), -1);
    EXPECT_FALSE(belt.ContainsCup(stranger));
    EXPECT_EQ(belt.GetCupAt(-1), nullptr);
    EXPECT_EQ(belt.GetCupAt(2), nullptr);
    EXPECT_EQ(belt.GetCupAt(1), &CupOn(0, 1));
    EXPECT_EQ(CupOn(0, 0).ConveyorBeltCrl.Get(), &belt);
    EXPECT_EQ(CupOn(0, 0).CurrentState, CupState::Active);
    EXPECT_EQ(CupOn(0, 1).CurrentState, CupState::Lock);

    belt.UpdateCupState(stranger);  // not in this row: locked
    EXPECT_EQ(stranger.CurrentState, CupState::Lock);

    belt.RemoveCup(stranger);  // not in the row: nothing happens
    EXPECT_EQ(belt.GetTotalCups(), 2);
    Run(1.0);
    EXPECT_TRUE(belt.GetGameObject().IsActiveSelf());
}

TEST_F(ConveyorBeltTest, HiddenCupsShowTheirColourOnlyAtTheFront) {
    LevelData level;
    ConveyorBeltData belt = BeltOf({TypeColor::Red, TypeColor::Red, TypeColor::Blue});
    belt.cups[1].hide = true;
    belt.cups[2].hide = true;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {belt};
    StartBoard(std::vector<LevelData>{level});
    Cup& hiddenFollower = CupOn(0, 1);
    Cup& hiddenBlue = CupOn(0, 2);
    EXPECT_TRUE(hiddenFollower.objectHide->IsActiveSelf());
    EXPECT_FALSE(hiddenFollower.objectShow->IsActiveSelf());

    // The hidden follower is sent with the front cup and is revealed when it gets to the front,
    // before it leaves.
    PressArrow(BeltAt(0));
    ASSERT_TRUE(hiddenFollower.IsAnim);
    ASSERT_TRUE(RunUntil([&] { return hiddenFollower.CurrentState == CupState::Tray; }, 1.0));
    EXPECT_FALSE(hiddenFollower.objectHide->IsActiveSelf());
    EXPECT_TRUE(hiddenFollower.objectShow->IsActiveSelf());
    EXPECT_TRUE(hiddenFollower.IsHide);

    Run(0.3);
    EXPECT_EQ(hiddenBlue.CurrentState, CupState::Active);
    EXPECT_FALSE(hiddenBlue.objectHide->IsActiveSelf());
    EXPECT_TRUE(hiddenBlue.IsHide);
}

TEST_F(ConveyorBeltTest, CupLooksAndFacing) {
    LevelData level;
    level.conveyorBelts = {BeltOf({TypeColor::Green, TypeColor::Red})};
    level.conveyorBelts[0].rotation = {0.0f, 40.0f, 0.0f};
    StartBoard(std::vector<LevelData>{level});
    Cup& cup = CupOn(0, 1);
    // Play mode: the colour comes from the per-colour template, not from a material.
    EXPECT_EQ(cup.GetGameObject().name, "Cup0");
    EXPECT_EQ(cup.cupRenderer->GetMaterial(1), bodyMaterial);
    EXPECT_EQ(cup.cupColor, TypeColor::Red);

    cup.objectShow = nullptr;
    cup.SetHide(false);
    EXPECT_FALSE(cup.objectHide->IsActiveSelf());
    cup.SetHide();
    EXPECT_TRUE(cup.IsHide);
    EXPECT_TRUE(cup.objectHide->IsActiveSelf());

    world.Step(Frame);
    const glm::vec3 forward = cup.GetGameObject().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_LT(glm::distance(forward, glm::vec3(0.0f, 0.0f, -1.0f)), 1e-4f) << "faces the screen on a turned belt";
    EXPECT_EQ(Raw(cup.GetMatchingCups()), (std::vector<Cup*>{&cup}));
}

TEST_F(ConveyorBeltTest, AuthoringModeColoursTheNeutralCupThroughItsSecondMaterial) {
    LevelData level;
    level.conveyorBelts = {BeltOf({TypeColor::Blue})};
    StartBoard(std::vector<LevelData>{level}, 0, false);
    manager->IsTools = true;
    world.Step(Frame);  // builds nothing by itself in authoring mode
    ASSERT_TRUE(manager->conveyorBelts.empty());
    manager->LoadConveyorBelts(level.conveyorBelts);
    Cup& cup = CupOn(0, 0);
    EXPECT_EQ(cup.GetGameObject().name, "NeutralCup");
    EXPECT_EQ(cup.cupRenderer->GetMaterial(1), materials[static_cast<size_t>(TypeColor::Blue)]);
    EXPECT_EQ(cup.cupRenderer->GetMaterial(0), bodyMaterial);
}

// The belt that empties swells by 1 %, shrinks to nothing and is switched off; the belt it
// covered is free in the next frame.
TEST_F(ConveyorBeltTest, AnEmptiedBeltVanishesAndFreesTheBeltItCovered) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3), {0.0f, 0.0f, -5.0f}),
                           BeltOf({TypeColor::Red}, {0.0f, 0.8f, -4.5f})};
    StartBoard(std::vector<LevelData>{level});
    world.Step(Frame);
    ConveyorBelt& lower = BeltAt(0);
    ConveyorBelt& upper = BeltAt(1);
    EXPECT_FALSE(lower.IsActiveStart);
    EXPECT_FALSE(lower._directionObj->IsActiveSelf());
    EXPECT_TRUE(upper.IsActiveStart);

    PressArrow(lower);  // covered: refused
    EXPECT_FALSE(CupOn(0, 0).IsAnim);
    EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 1);
    Run(0.6);

    PressArrow(upper);
    const double sentAt = Now();
    GameObject& upperObject = upper.GetGameObject();
    float largest = 1.0f;
    double vanishedAt = -1.0, freedAt = -1.0;
    while (Now() - sentAt < 1.0) {
        world.Step(Frame);
        // The swell comes first; the shrink's ease-in back then winds up before it falls.
        if (Now() - sentAt <= 0.2 + 1e-6) largest = std::max(largest, upperObject.LocalScale().x);
        if (vanishedAt < 0 && !upperObject.IsActiveSelf()) vanishedAt = Now() - sentAt;
        if (freedAt < 0 && lower.IsActiveStart) freedAt = Now() - sentAt;
    }
    EXPECT_NEAR(largest, 1.01f, 1e-3f);
    EXPECT_NEAR(vanishedAt, 0.5, 2 * Slack);
    EXPECT_NEAR(freedAt, vanishedAt + Frame, 1e-6);
    EXPECT_TRUE(lower._directionObj->IsActiveSelf());
    EXPECT_LT(upperObject.LocalScale().x, 1e-4f);
    EXPECT_EQ(manager->conveyorBelts.size(), 2u) << "a vanished belt stays listed";
}

TEST_F(ConveyorBeltTest, TheOverlapWatchCountsOnlyBeltBodies) {
    LevelData level;
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2), {0.0f, 0.0f, -5.0f}),
                           BeltOf({TypeColor::Red}, {0.0f, 0.8f, -4.5f}), BeltOf({TypeColor::Red}, {0.0f, 1.6f, -4.0f})};
    StartBoard(std::vector<LevelData>{level});
    world.Step(Frame);
    ConveyorBelt& lower = BeltAt(0);
    CheckTrigger& watch = *lower.GetGameObject().GetComponentInChildren<CheckTrigger>();
    GameObject& middle = *BeltAt(1).GetGameObject().FindChild("Body");
    GameObject& top = *BeltAt(2).GetGameObject().FindChild("Body");
    EXPECT_EQ(watch.collidingBelts.size(), 2u);
    EXPECT_FALSE(lower.IsActiveStart);

    // One of the two leaves: it frees the belt, and the one that stays covers it again with
    // its stay notice of the same frame.
    BeltAt(2).GetGameObject().SetPosition({10.0f, 1.6f, -4.0f});
    world.Step(Frame);
    ASSERT_EQ(watch.collidingBelts.size(), 1u);
    EXPECT_EQ(watch.collidingBelts[0].Get(), &middle);
    EXPECT_FALSE(lower.IsActiveStart);

    // The exit alone frees the belt, whatever is left in the set.
    watch.OnTriggerExit(*top.GetComponent<Engine::BoxCollider>());
    EXPECT_TRUE(lower.IsActiveStart);
    watch.OnTriggerStay(*middle.GetComponent<Engine::BoxCollider>());
    EXPECT_FALSE(lower.IsActiveStart);
    EXPECT_EQ(watch.collidingBelts.size(), 1u) << "a stay adds nothing twice";

    // Colliders of other tags are ignored.
    GameObject& other = world.CreateObject("Visitor");
    other.tag = "Cup";
    auto& visitor = other.AddComponent<Engine::BoxCollider>();
    lower.UpdateActive(true);
    watch.OnTriggerEnter(visitor);
    watch.OnTriggerStay(visitor);
    EXPECT_TRUE(lower.IsActiveStart);
    EXPECT_EQ(watch.collidingBelts.size(), 1u);

    // A covering belt switched off without a leave notice is swept out the next frame.
    BeltAt(1).GetGameObject().SetActive(false);
    world.Step(Frame);
    EXPECT_TRUE(watch.collidingBelts.empty());
    EXPECT_TRUE(lower.IsActiveStart);
    EXPECT_TRUE(lower._directionObj->IsActiveSelf());

    // A belt without a direction marker only keeps the flag.
    lower._directionObj = nullptr;
    lower.UpdateActive(false);
    EXPECT_FALSE(lower.IsActiveStart);
}

// The cups of one group leave one after another, each from the front, about 0.1 s apart.
TEST_F(ConveyorBeltTest, AGroupLeavesItsBeltOneCupAtATimeFromTheFront) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot8, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf({TypeColor::Red, TypeColor::Red, TypeColor::Red, TypeColor::Red, TypeColor::Blue})};
    StartBoard(std::vector<LevelData>{level});
    ConveyorBelt& belt = BeltAt(0);
    const std::vector<Cup*> row = CupsOn(0);
    const std::vector<Cup*> group(row.begin(), row.begin() + 4);
    const glm::vec3 front = MarkerPosition(belt, 0);

    ClearRecords();
    PressArrow(belt);
    const double sentAt = Now();
    std::vector<double> leftAt(group.size(), -1.0);
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->CurrentState == CupState::Tray) leftAt[i] = 0.0;
    while (Now() - sentAt < 0.6) {
        std::vector<glm::vec3> before;
        for (Cup* cup : group) before.push_back(cup->GetGameObject().Position());
        world.Step(Frame);
        for (size_t i = 0; i < group.size(); ++i) {
            if (leftAt[i] >= 0 || group[i]->CurrentState != CupState::Tray) continue;
            leftAt[i] = Now() - sentAt;
            // Still gliding in, but nearer the front marker than the next one.
            EXPECT_LT(glm::distance(before[i], front), 0.5f * Pitch) << "cup " << i << " left from behind the front";
        }
    }
    // A cup's wait may look just before the step that frees it in the same frame, so a gap
    // can run one frame over the 0.1 s.
    EXPECT_EQ(leftAt[0], 0.0);
    for (size_t i = 1; i < group.size(); ++i) {
        EXPECT_GE(leftAt[i] - leftAt[i - 1], 0.1 - 1e-6) << "cup " << i;
        EXPECT_LE(leftAt[i] - leftAt[i - 1], 0.1 + Slack) << "cup " << i;
    }
    const std::vector<double> flights = SoundTimes("Fly");
    ASSERT_EQ(flights.size(), 4u);
    for (size_t i = 1; i < flights.size(); ++i) EXPECT_NEAR(flights[i] - flights[i - 1], leftAt[i] - leftAt[i - 1], 1e-6);
    EXPECT_EQ(belt.GetCupAt(0)->cupColor, TypeColor::Blue);
}

} // namespace
} // namespace BoardTest
