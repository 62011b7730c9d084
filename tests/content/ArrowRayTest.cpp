#include <string>

#include "ContentTestKit.h"
#include "game/autoplay/ArrowLocator.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::UIManager;

namespace {

constexpr TypeColor R = TypeColor::Red;
constexpr TypeColor B = TypeColor::Blue;
constexpr TypeColor G = TypeColor::Green;
constexpr TypeColor Y = TypeColor::Yellow;

// Belts of every kind, turned every way, lying over one another: a long belt crossed by a
// straight one a layer up, a U turned to face away from the camera under an L, and a straight
// belt whose arrow lies right under the empty end of a belt above it.
LevelData CrowdedLevel() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, R, false}, {TypeTray::Slot3, B, false}}));
    level.trayLines.push_back(Line({{TypeTray::Slot8, G, false}}));
    level.conveyorBelts = {
        Belt(TypeConveyorBelt::ConveyorBelt2, {-3.0f, 0, -9.0f}, {B, B, B}),
        Belt(TypeConveyorBelt::ConveyorBelt1, {-3.4f, 0.8f, -6.5f}, {R, R, R}, {0, 90, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt4, {2.5f, 0, -2.0f}, {G, G, G, G, G, G, G, G, G, G}, {0, 180, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt3, {0.3f, 0.8f, -4.0f}, {Y, Y, Y, Y, Y, Y, Y, Y}, {0, 90, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt1, {3.5f, 0, -9.0f}, {G, G, G, G, G, G, G, G}),
        Belt(TypeConveyorBelt::ConveyorBelt1, {1.5f, 0.8f, -9.8f}, {Y, Y}, {0, 90, 0}),
    };
    return level;
}

class ArrowRayTest : public SceneTest {
protected:
    // The object a tap on the middle of the belt's arrow reaches first.
    Engine::GameObject* HitAtArrow(ConveyorBelt& belt) {
        auto pixel = ArrowLocator::ArrowPixel(belt, MainCamera());
        if (!pixel) return nullptr;
        return HitAt(*pixel);
    }
    static Engine::GameObject* ArrowOf(ConveyorBelt& belt) { return belt.GetGameObject().FindChild("Arrow"); }
};

TEST_F(ArrowRayTest, ATapOnEveryArrowReachesThatArrowWhereBeltsOverlap) {
    for (const auto& screen : {std::pair{1080, 1920}, std::pair{768, 1024}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(screen.first) + "x" + std::to_string(screen.second));
        TearDown();
        SetUp();
        world = std::make_unique<Engine::World>();
        Load(Repeated(CrowdedLevel()), screen.first, screen.second);
        const auto& belts = Manager().conveyorBelts;
        ASSERT_EQ(belts.size(), 6u);
        // The covers worked out as laid: the long belt under the crossing one, the U under the L.
        const bool isFree[] = {false, true, false, true, true, true};
        for (size_t i = 0; i < belts.size(); ++i) {
            SCOPED_TRACE("belt " + std::to_string(i));
            EXPECT_EQ(belts[i]->isActiveStart, isFree[i]);
            Engine::GameObject* hit = HitAtArrow(*belts[i]);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit, ArrowOf(*belts[i])) << "hit " << hit->name << " of " << hit->Root().name;
        }
    }
}

TEST_F(ArrowRayTest, AnArrowFreedByTheBeltAboveTakesTheNextTapAndSendsItsCups) {
    Load(Repeated(CrowdedLevel()));
    ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
    Tap({540.0f, 960.0f});
    ASSERT_EQ(UIManager::gameState, GameState::GAME);
    ConveyorBelt& lower = *Manager().conveyorBelts[0];
    ConveyorBelt& upper = *Manager().conveyorBelts[1];

    // A tap on the covered belt's arrow is refused: its cups stay.
    Tap(*ArrowLocator::ArrowPixel(lower, MainCamera()));
    world->RunFor(1.0);
    EXPECT_EQ(lower.GetTotalCups(), 3);

    Tap(*ArrowLocator::ArrowPixel(upper, MainCamera()));
    world->RunFor(2.5);
    EXPECT_EQ(upper.GetTotalCups(), 0);
    EXPECT_FALSE(upper.GetGameObject().IsActiveSelf()) << "the emptied belt has vanished";
    ASSERT_TRUE(lower.isActiveStart);
    EXPECT_EQ(HitAtArrow(lower), ArrowOf(lower));

    Tap(*ArrowLocator::ArrowPixel(lower, MainCamera()));
    world->RunFor(1.5);
    EXPECT_EQ(lower.GetTotalCups(), 0);
}

} // namespace
