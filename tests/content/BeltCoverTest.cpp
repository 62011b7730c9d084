/*
 * Builds small stacks of belts from the belt templates, lets a few frames run and checks which
 * belts end up blocked. IsActiveStart is the state under test: false while another belt lies over
 * this one. The cover look, the direction object and the arrow's material are checked against it.
 * The tests that go through many arrangements build a separate world for each, while the stack
 * test keeps one world and removes belts step by step. Frames must run after each change before
 * anything is read, because the overlap is worked out as the world steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BeltCoverLook.h"
#include "content/BeltTemplates.h"
#include "content/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/World.h"
#include "game/board/ConveyorBelt.h"

using namespace Sortwell;

namespace {

constexpr TypeConveyorBelt Straight = TypeConveyorBelt::ConveyorBelt1;
constexpr TypeConveyorBelt LShape = TypeConveyorBelt::ConveyorBelt3;
constexpr TypeConveyorBelt UShape = TypeConveyorBelt::ConveyorBelt4;

// GoogleTest constructs a new fixture for each test, so the shared world is empty at the start of
// a test but not at each turn of a loop inside one.
class BeltCoverTest : public ::testing::Test {
protected:
    // Yaw is in degrees about the vertical axis. The returned reference points into the fixture's
    // world and holds only while that world keeps the object.
    ConveyorBelt& Place(TypeConveyorBelt type, glm::vec3 position, float yaw = 0.0f) {
        Engine::GameObject* object = world.Instantiate(BeltTemplates::For(type), position, {0.0f, yaw, 0.0f});
        return *object->GetComponent<ConveyorBelt>();
    }
    // The overlap watch runs in the physics phase of each frame.
    void Settle() { world.RunFrames(2); }

    Engine::World world;
};

// One arrangement of two belts. Only the lower belt's result varies, since the upper one is
// expected to stay free in every row.
struct PairCase {
    std::string name;
    TypeConveyorBelt lowerType;
    glm::vec3 lowerPosition;
    float lowerYaw;
    TypeConveyorBelt upperType;
    glm::vec3 upperPosition;
    float upperYaw;
    bool IsLowerCovered;
};

TEST_F(BeltCoverTest, ABeltLyingOverAnotherBlocksItAndNeverTheReverse) {
    // The sideways rows pin down how much overlap counts. A straight belt is 0.8 wide, so an
    // offset of 0.8 only touches and one of 0.75 leaves a sliver of 0.05, and neither blocks. The
    // L rows differ only in z: the crossing belt leaves the L free at 0.5 and blocks it at 2.4, so
    // the corner outside its places must not count.
    const std::vector<PairCase> cases{
        {"same footprint, one layer up", Straight, {0, 0, 0}, 0, Straight, {0, 0.8f, 0}, 0, true},
        {"barely higher", Straight, {0, 0, 0}, 0, Straight, {0, 0.4f, 0}, 0, true},
        {"far higher", Straight, {0, 0, 0}, 0, Straight, {0, 3.6f, 0}, 0, true},
        {"crossing at right angles", Straight, {0, 0, 0}, 0, Straight, {-2.0f, 0.8f, 2.0f}, 90, true},
        {"lying over the end of the row", Straight, {0, 0, 0}, 0, Straight, {0.3f, 0.8f, 4.4f}, 0, true},
        {"higher but only edge to edge", Straight, {0, 0, 0}, 0, Straight, {0.8f, 0.8f, 0}, 0, false},
        {"higher, footprints grazing", Straight, {0, 0, 0}, 0, Straight, {0.75f, 0.8f, 0}, 0, false},
        {"same height, overlapping", Straight, {0, 0, 0}, 0, Straight, {0.4f, 0, 0}, 0, false},
        {"same height, side by side", Straight, {0, 0, 0}, 0, Straight, {1.2f, 0, 0}, 0, false},
        {"over the empty corner of an L", LShape, {0, 0, 0}, 0, Straight, {1.0f, 0.8f, 0.5f}, 90, false},
        {"over the arm of an L", LShape, {0, 0, 0}, 0, Straight, {1.0f, 0.8f, 2.4f}, 90, true},
        {"over the inside of a U", UShape, {0, 0, 0}, 0, Straight, {0.9f, 0.8f, -0.9f}, 0, true},
        {"over the far arm of a U", UShape, {0, 0, 0}, 0, Straight, {1.8f, 0.8f, -0.2f}, 0, true},
        {"turned U over a straight", Straight, {0, 0, 0}, 0, UShape, {-1.0f, 0.8f, 3.0f}, 90, true},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Belts left over from an earlier row would overlap these and change the result.
        Engine::World fresh;
        ConveyorBelt* lower = fresh.Instantiate(BeltTemplates::For(c.lowerType), c.lowerPosition, {0, c.lowerYaw, 0})
                                  ->GetComponent<ConveyorBelt>();
        ConveyorBelt* upper = fresh.Instantiate(BeltTemplates::For(c.upperType), c.upperPosition, {0, c.upperYaw, 0})
                                  ->GetComponent<ConveyorBelt>();
        fresh.RunFrames(2);
        EXPECT_EQ(lower->IsActiveStart, !c.IsLowerCovered);
        EXPECT_TRUE(upper->IsActiveStart) << "a belt is never blocked by one below it";
        EXPECT_EQ(lower->_directionObj->IsActiveSelf(), !c.IsLowerCovered);
        // The look is a component of its own, so it could disagree with IsActiveStart even when
        // the blocking is right.
        EXPECT_EQ(lower->GetGameObject().GetComponent<BeltCoverLook>()->IsShownCovered(), c.IsLowerCovered);
        EXPECT_FALSE(upper->GetGameObject().GetComponent<BeltCoverLook>()->IsShownCovered());
    }
}

// The arrow of a covered belt is drawn in grey until the belt above has gone, also when the
// belt above only overlaps a fifth of a unit of its edge.
TEST_F(BeltCoverTest, ACoveredBeltsArrowLooksSwitchedOffUntilItIsFree) {
    for (const float upperX : {0.0f, 0.6f}) {
        SCOPED_TRACE(upperX);
        Engine::World fresh;
        ConveyorBelt* lower = fresh.Instantiate(BeltTemplates::For(Straight), {0, 0, 0}, {0, 0, 0})->GetComponent<ConveyorBelt>();
        Engine::GameObject* upper = fresh.Instantiate(BeltTemplates::For(Straight), {upperX, 0.8f, 0}, {0, 0, 0});
        fresh.RunFrames(2);
        auto* arrowLook = lower->GetGameObject().FindChild("ArrowLook")->GetComponent<Engine::MeshRenderer>();
        // The colour checks mean something only if the belt really is covered, hence an assertion
        // that ends the test.
        ASSERT_FALSE(lower->IsActiveStart);
        EXPECT_EQ(arrowLook->GetMaterials().front(), Palette::BeltArrowCovered());
        // Destroys only the upper belt. The lower belt and arrowLook, which sits on its child,
        // stay valid for the checks below.
        fresh.Destroy(upper);
        fresh.RunFrames(3);
        ASSERT_TRUE(lower->IsActiveStart);
        EXPECT_EQ(arrowLook->GetMaterials().front(), Palette::BeltArrow());
        EXPECT_EQ(arrowLook->GetMaterials().back(), Palette::BeltDirection());
    }
}

TEST_F(BeltCoverTest, EveryKindCoversAndIsCoveredByABeltAcrossItsMiddle) {
    // The casts from int rely on the belt kinds being numbered from 0 without gaps.
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind) {
        const BeltTemplates::Shape& shape = BeltTemplates::ShapeOf(TypeConveyorBelt(kind));
        // Integer division picks the later of two middle places: index 2 for four places as well
        // as for five.
        const glm::vec2 middle = shape.places[shape.places.size() / 2];
        // The kind is placed first both times, so the blocking belt arrives second in one pass and
        // first in the other.
        for (bool isKindBelow : {true, false}) {
            SCOPED_TRACE(shape.name + (isKindBelow ? " below" : " above"));
            Engine::World fresh;
            // A straight belt turned to run along x, passing over the kind's middle place.
            const glm::vec3 crossing{middle.x - 2.0f, isKindBelow ? 0.8f : 0.0f, middle.y};
            const glm::vec3 kindPosition{0.0f, isKindBelow ? 0.0f : 0.8f, 0.0f};
            ConveyorBelt* belt = fresh.Instantiate(BeltTemplates::For(TypeConveyorBelt(kind)), kindPosition, {0, 0, 0})
                                     ->GetComponent<ConveyorBelt>();
            ConveyorBelt* cross = fresh.Instantiate(BeltTemplates::For(Straight), crossing, {0, 90, 0})
                                      ->GetComponent<ConveyorBelt>();
            fresh.RunFrames(2);
            // Exactly one of the two is at height 0.8, so exactly one is blocked and the two
            // expectations are opposites.
            EXPECT_EQ(belt->IsActiveStart, !isKindBelow);
            EXPECT_EQ(cross->IsActiveStart, isKindBelow);
        }
    }
}

// An emptied belt shrinks to nothing before it is switched off; its cover shrinks with it and
// must not find the neighbours it was built beside.
TEST_F(BeltCoverTest, AShrinkingBeltIsNotCoveredByTheBeltsBesideIt) {
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind) {
        SCOPED_TRACE(BeltTemplates::ShapeOf(TypeConveyorBelt(kind)).name);
        Engine::World fresh;
        ConveyorBelt* shrinking = fresh.Instantiate(BeltTemplates::For(TypeConveyorBelt(kind)), {0, 0, 0}, {0, 0, 0})
                                      ->GetComponent<ConveyorBelt>();
        // Neighbours at the same height, overlapping its footprint on either side and in front.
        fresh.Instantiate(BeltTemplates::For(Straight), {0.5f, 0, -0.2f}, {0, 0, 0});
        fresh.Instantiate(BeltTemplates::For(Straight), {-0.5f, 0, -0.2f}, {0, 0, 0});
        // Turned by 90 degrees, this one starts at x = -2 and runs along x, crossing in front of
        // the origin at z = 0.3.
        fresh.Instantiate(BeltTemplates::For(Straight), {-2.0f, 0, 0.3f}, {0, 90, 0});
        fresh.RunFrames(2);
        // The first turn checks full size. The condition keeps the scale above zero however the
        // repeated subtraction rounds.
        for (float scale = 1.0f; scale > 0.0f; scale -= 0.05f) {
            shrinking->GetGameObject().SetLocalScale(glm::vec3(scale));
            fresh.RunFrames(1);
            // Stops at the first failure, so the message gives the largest scale at which the belt
            // was wrongly blocked.
            ASSERT_TRUE(shrinking->IsActiveStart) << "at scale " << scale;
        }
    }
}

TEST_F(BeltCoverTest, AStackFreesOneLayerAtATimeAsTheBeltsAboveGo) {
    ConveyorBelt& bottom = Place(Straight, {0, 0, 0});
    ConveyorBelt& middle = Place(LShape, {0, 0.8f, 1.0f});
    // Offset by only 0.2 in x, the top belt also lies over the bottom one, which is therefore
    // covered twice.
    ConveyorBelt& top = Place(Straight, {0.2f, 1.6f, 2.0f});
    Settle();
    EXPECT_FALSE(bottom.IsActiveStart);
    EXPECT_FALSE(middle.IsActiveStart);
    EXPECT_TRUE(top.IsActiveStart);

    // An emptied belt is deactivated at the end of its vanish; the sweep frees what it covered.
    top.GetGameObject().SetActive(false);
    Settle();
    EXPECT_TRUE(middle.IsActiveStart);
    EXPECT_FALSE(bottom.IsActiveStart) << "the top belt reached past the middle one, but the middle one still covers";

    // Deactivating rather than destroying keeps the references from Place usable, and a
    // switched-off belt must stop covering just as a destroyed one does.
    middle.GetGameObject().SetActive(false);
    Settle();
    EXPECT_TRUE(bottom.IsActiveStart);
}

} // namespace
