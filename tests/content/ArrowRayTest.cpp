#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "content/BeltTemplates.h"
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

// A short belt laid two layers up across the end of a long one, its arrow beside the lower
// belt's arrow: a press area grown to a fingertip there would reach over the lower arrow.
LevelData ArrowBesideArrow() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, B, false}}));
    level.trayLines.push_back(Line({{TypeTray::Slot6, R, false},
                                    {TypeTray::Slot8, G, false},
                                    {TypeTray::Slot6, G, false},
                                    {TypeTray::Slot3, B, false}}));
    level.trayLines.push_back(Line({{TypeTray::Slot6, Y, false}, {TypeTray::Slot3, Y, false}, {TypeTray::Slot3, R, false}}));
    level.conveyorBelts = {
        Belt(TypeConveyorBelt::ConveyorBelt2, {-2.5f, 0, -2.2f}, {B, B, B, B, B, B, B}, {0, 180, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt3, {1.4f, 0, -5.0f}, {G, G, G, G, G, G, G, G, G}, {0, 270, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt1, {-0.4f, 0.8f, -5.9f}, {R, R, R, R, R, R, R, R}),
        Belt(TypeConveyorBelt::ConveyorBelt4, {-1.7f, 1.6f, -2.7f}, {Y, Y, Y, Y}, {0, 90, 0}),
        Belt(TypeConveyorBelt::ConveyorBelt3, {-0.5f, 1.6f, -9.3f}, {G, G, G, G, G, G, G, G, G, G}, {0, 270, 0}),
    };
    return level;
}

// Points of the top of a belt's drawn arrow, on a grid.
std::vector<glm::vec3> ArrowTop(Engine::GameObject& arrow) {
    std::vector<glm::vec3> points;
    const glm::vec3 size = BeltTemplates::ArrowSize;
    for (float u : {-0.45f, -0.25f, 0.0f, 0.25f, 0.45f})
        for (float v : {-0.45f, -0.25f, 0.0f, 0.25f, 0.45f})
            points.push_back(arrow.TransformPoint({u * size.x, size.y, v * size.z}));
    return points;
}

// Whether the sight line from the camera to `point` passes through another belt's drawn arrow
// first: there the player sees that arrow, and the press is its own.
bool IsBehindArrow(Engine::GameObject& arrow, glm::vec3 eye, glm::vec3 point) {
    const glm::vec3 half = BeltTemplates::ArrowSize * 0.5f;
    const glm::vec3 centre(0.0f, half.y, 0.0f);
    const glm::vec3 from = arrow.InverseTransformPoint(eye) - centre;
    const glm::vec3 way = arrow.InverseTransformPoint(point) - centre - from;
    float enter = 0.0f;
    float leave = 0.999f;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(way[k]) < 1e-6f) {
            if (std::abs(from[k]) > half[k]) return false;
            continue;
        }
        const float t0 = (-half[k] - from[k]) / way[k];
        const float t1 = (half[k] - from[k]) / way[k];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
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
            EXPECT_EQ(belts[i]->IsActiveStart, isFree[i]);
            Engine::GameObject* hit = HitAtArrow(*belts[i]);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit, ArrowOf(*belts[i])) << "hit " << hit->name << " of " << hit->name << " of belt " << std::distance(belts.begin(), std::find_if(belts.begin(), belts.end(), [&](const auto& b) { return hit->IsDescendantOf(b->GetGameObject()); }));
        }
    }
}

// Wherever a drawn arrow shows, a press on it belongs to that arrow's belt, even where the
// grown press area of a belt over it would reach.
TEST_F(ArrowRayTest, AnArrowsOwnPixelsAreNotTakenByTheGrownAreaOfABeltOverIt) {
    for (const auto& screen : {std::pair{1080, 1920}, std::pair{768, 1024}, std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(screen.first) + "x" + std::to_string(screen.second));
        TearDown();
        SetUp();
        world = std::make_unique<Engine::World>();
        Load(Repeated(ArrowBesideArrow()), screen.first, screen.second);
        const auto& belts = Manager().conveyorBelts;
        ASSERT_EQ(belts.size(), 5u);
        for (size_t i = 0; i < belts.size(); ++i) {
            Engine::GameObject* arrow = ArrowOf(*belts[i]);
            ASSERT_NE(arrow, nullptr);
            const glm::vec3 eye = MainCamera().GetGameObject().Position();
            for (const glm::vec3 point : ArrowTop(*arrow)) {
                const bool isBehindAnotherArrow = std::any_of(belts.begin(), belts.end(), [&](const auto& other) {
                    return other.Get() != belts[i].Get() && IsBehindArrow(*ArrowOf(*other), eye, point);
                });
                if (isBehindAnotherArrow) continue;
                const glm::vec2 pixel(MainCamera().WorldToPixel(point));
                Engine::GameObject* hit = HitAt(pixel);
                ASSERT_NE(hit, nullptr) << "belt " << i << " at " << pixel.x << "," << pixel.y;
                EXPECT_EQ(hit, arrow) << "belt " << i << " at " << pixel.x << "," << pixel.y << " went to "
                                      << hit->name << " of belt " << std::distance(belts.begin(), std::find_if(belts.begin(), belts.end(), [&](const auto& b) { return hit->IsDescendantOf(b->GetGameObject()); }));
            }
        }
    }
}

TEST_F(ArrowRayTest, ACoveredArrowBesideTheArrowOverItRefusesAndTheBeltOverItStays) {
    Load(Repeated(ArrowBesideArrow()));
    Tap({540.0f, 960.0f}); // closes the first level's lesson
    ASSERT_EQ(UIManager::gameState, GameState::GAME);
    ConveyorBelt& covered = *Manager().conveyorBelts[0];
    ConveyorBelt& over = *Manager().conveyorBelts[3];
    ASSERT_FALSE(covered.IsActiveStart);
    const int overCups = over.GetTotalCups();
    // The point of the covered arrow in sight nearest the arrow over it.
    const glm::vec3 eye = MainCamera().GetGameObject().Position();
    const glm::vec3 overCentre = ArrowOf(over)->Position();
    std::optional<glm::vec3> nearestPoint;
    for (const glm::vec3 point : ArrowTop(*ArrowOf(covered)))
        if (!IsBehindArrow(*ArrowOf(over), eye, point) &&
            (!nearestPoint || glm::distance(point, overCentre) < glm::distance(*nearestPoint, overCentre)))
            nearestPoint = point;
    ASSERT_TRUE(nearestPoint);
    const glm::vec2 nearest(MainCamera().WorldToPixel(*nearestPoint));
    Tap(nearest);
    world->RunFor(1.0);
    EXPECT_EQ(covered.GetTotalCups(), 7);
    EXPECT_EQ(over.GetTotalCups(), overCups);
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
    ASSERT_TRUE(lower.IsActiveStart);
    EXPECT_EQ(HitAtArrow(lower), ArrowOf(lower));

    Tap(*ArrowLocator::ArrowPixel(lower, MainCamera()));
    world->RunFor(1.5);
    EXPECT_EQ(lower.GetTotalCups(), 0);
}

} // namespace
