#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ContentTestKit.h"
#include "content/BoardLayoutReport.h"
#include "content/LevelFraming.h"
#include "content/ShippedLevels.h"
#include "content/UiStyle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/StoreService.h"
#include "game/level/LevelLoader.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/WaitingSlot.h"

using namespace ContentKit;

namespace {

using Rect = BoardLayoutReport::Rect;

bool Overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Two lines and two belts, one of them turned: enough to see the order and the shape.
LevelData TwoBeltLevel() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot4, TypeColor::Blue, false}}));
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Green, false}}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {-2.5f, 0, -7},
                                       {TypeColor::Red, TypeColor::Red, TypeColor::Red, TypeColor::Green}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0.5f, 0, -3},
                                       {TypeColor::Blue, TypeColor::Blue, TypeColor::Blue, TypeColor::Blue,
                                        TypeColor::Green, TypeColor::Green},
                                       {0, 90, 0}));
    return level;
}

class BoardLayoutTest : public SceneTest {
protected:
    // The game on a device that has played up to `index`, straight into the game.
    void LoadAt(std::shared_ptr<const LevelsDatabase> levels, int index, int width, int height) {
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", index);
        store.SetInt("First", 0);
        Load(std::move(levels), width, height);
    }
};

TEST_F(BoardLayoutTest, TheReportFollowsTheLevelsListsAndMeasuresWhatIsOnScreen) {
    LoadAt(Repeated(TwoBeltLevel()), 2, 1080, 1920);
    const BoardLayoutReport report = BoardLayoutReport::Measure(*world);

    ASSERT_EQ(report.trays.size(), 2u);
    EXPECT_EQ(report.trays[0].size(), 2u);
    EXPECT_EQ(report.trays[1].size(), 1u);
    ASSERT_EQ(report.belts.size(), 2u);
    ASSERT_EQ(report.pressAreas.size(), 2u);
    ASSERT_EQ(report.cups.size(), 2u);
    EXPECT_EQ(report.cups[0].size(), 4u);
    EXPECT_EQ(report.cups[1].size(), 6u);

    // The front tray is nearest the bottom of the screen; the unturned belt runs up the screen
    // and the turned one across it.
    EXPECT_LT(report.trays[0][0].max.y, report.trays[0][1].max.y);
    EXPECT_GT(report.belts[0]->Size().y, report.belts[0]->Size().x);
    EXPECT_GT(report.belts[1]->Size().x, report.belts[1]->Size().y);
    const glm::vec2 screen(1080.0f, 1920.0f);
    for (size_t b = 0; b < 2; ++b) {
        // The press area is where a tap reaches the arrow, and every cup rests on its belt.
        const auto arrow = ArrowLocator::ArrowPixel(*Manager().conveyorBelts[b], MainCamera());
        ASSERT_TRUE(arrow.has_value());
        EXPECT_TRUE(report.pressAreas[b]->Contains(*arrow)) << "belt " << b;
        for (const Rect& cup : report.cups[b]) EXPECT_TRUE(Overlaps(cup, *report.belts[b])) << "belt " << b;
        for (const Rect& rect : {*report.belts[b], *report.pressAreas[b]}) {
            EXPECT_TRUE(rect.HasArea());
            EXPECT_GE(rect.min.x, 0.0f);
            EXPECT_LE(rect.max.x, screen.x);
        }
    }

    std::vector<std::string> names;
    for (const auto& [name, rect] : report.display) names.push_back(name);
    for (const char* name : {"LevelPlate", "GameCoinsTextPill", "SettingsButton", "ProgressBar"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    const nlohmann::json json = report.ToJson();
    ASSERT_TRUE(json["display"].is_object());
    EXPECT_EQ(json["display"]["ProgressBar"].size(), 4u);
    EXPECT_EQ(json["trays"].size(), 2u);
    EXPECT_EQ(json["trays"][0].size(), 2u);
    EXPECT_EQ(json["belts"].size(), 2u);
    EXPECT_EQ(json["pressAreas"].size(), 2u);
    EXPECT_EQ(json["cups"][1].size(), 6u);
    EXPECT_NEAR(json["belts"][0][2].get<double>(), report.belts[0]->max.x, 0.05);
}

TEST_F(BoardLayoutTest, AGoneBeltReadsAsNull) {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -6}, {TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {2, 0, -6}, {TypeColor::Red}));
    LoadAt(Repeated(level), 2, 1080, 1920);
    world->Destroy(&Manager().conveyorBelts[1]->GetGameObject());
    world->RunFrames(1);
    const nlohmann::json json = BoardLayoutReport::Measure(*world).ToJson();
    EXPECT_TRUE(json["belts"][1].is_null());
    EXPECT_TRUE(json["pressAreas"][1].is_null());
    EXPECT_TRUE(json["cups"][1].empty());
    EXPECT_FALSE(json["belts"][0].is_null());
}

// The floor reaches past every corner of the view, from a square window to a 9:21 phone.
TEST_F(BoardLayoutTest, TheFloorFillsTheViewAtEveryShape) {
    for (const auto& [width, height] : {std::pair{1000, 1000}, std::pair{768, 1024}, std::pair{1080, 1920},
                                        std::pair{1080, 2520}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        SetUp();
        world = std::make_unique<Engine::World>();
        LoadAt(Repeated(TwoBeltLevel()), 2, width, height);
        Engine::GameObject& floor = Named("Floor");
        const auto* renderer = floor.GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const glm::vec3 min = floor.TransformPoint(renderer->mesh->boundsMin);
        const glm::vec3 max = floor.TransformPoint(renderer->mesh->boundsMax);
        for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(width, 0), glm::vec2(0, height), glm::vec2(width, height)}) {
            const Engine::Ray ray = MainCamera().PixelToRay(corner);
            ASSERT_LT(ray.direction.y, 0.0f) << "the view's corner looks over the horizon";
            const glm::vec3 hit = ray.origin + ray.direction * ((floor.Position().y - ray.origin.y) / ray.direction.y);
            EXPECT_TRUE(hit.x > min.x && hit.x < max.x && hit.z > min.z && hit.z < max.z)
                << corner.x << ", " << corner.y << " sees the ground at " << hit.x << ", " << hit.z;
        }
    }
}

// Two belts side by side, so close that their grown press areas would overlap: a tap just off
// the middle goes to the nearer arrow.
TEST_F(BoardLayoutTest, APressBetweenTwoArrowsGoesToTheNearerOne) {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot4, TypeColor::Red, false}}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {-0.42f, 0, -7}, {TypeColor::Red, TypeColor::Red}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0.42f, 0, -7}, {TypeColor::Red, TypeColor::Red}));
    LoadAt(Repeated(level), 2, 1080, 1920);
    const BoardLayoutReport report = BoardLayoutReport::Measure(*world);
    const glm::vec2 left = *ArrowLocator::ArrowPixel(*Manager().conveyorBelts[0], MainCamera());
    const glm::vec2 right = *ArrowLocator::ArrowPixel(*Manager().conveyorBelts[1], MainCamera());
    for (const float share : {0.3f, 0.45f, 0.55f, 0.7f}) {
        const glm::vec2 pixel = glm::mix(left, right, share);
        Engine::GameObject* hit = HitAt(pixel);
        ASSERT_NE(hit, nullptr) << share;
        EXPECT_TRUE(hit->IsDescendantOf(Manager().conveyorBelts[share < 0.5f ? 0 : 1]->GetGameObject())) << share;
    }
    // Grown past the drawn arrows until they met halfway.
    EXPECT_NEAR(report.pressAreas[0]->max.x, report.pressAreas[1]->min.x, 1.0f);
}

std::shared_ptr<const LevelsDatabase> Shipped() {
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        const LoadResult result = LevelLoader::LoadFromFile(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
    }();
    return database;
}

// Every shipped level on a 3:4 tablet, 9:16 and 9:20 phones, a dense 9:20 phone and a square
// window: the heads-up display keeps off the board, the level fills its room, and every press
// area is a comfortable target.
struct Shape {
    int width, height;
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.width << "x" << c.height; }

std::vector<int> ShippedIndexes() {
    std::vector<int> indexes;
    if (const auto database = Shipped())
        for (int i = 0; i < static_cast<int>(database->levels.size()); ++i) indexes.push_back(i);
    return indexes;
}

class ShippedLayout : public BoardLayoutTest, public ::testing::WithParamInterface<std::tuple<int, Shape>> {};

TEST_P(ShippedLayout, TheDisplayKeepsOffTheBoardAndPressAreasAreFingerSized) {
    const auto [index, shape] = GetParam();
    const auto [width, height] = shape;
    ASSERT_TRUE(Shipped());
    LoadAt(Shipped(), index, width, height);
    const BoardLayoutReport report = BoardLayoutReport::Measure(*world);
    ASSERT_FALSE(report.display.empty());

    for (const auto& [name, element] : report.display)
        for (const Rect& piece : report.BoardRects())
            EXPECT_FALSE(Overlaps(element, piece))
                << name << " [" << element.min.x << ", " << element.min.y << ", " << element.max.x << ", "
                << element.max.y << "] over [" << piece.min.x << ", " << piece.min.y << ", " << piece.max.x << ", "
                << piece.max.y << "]";

    // A reference unit is a pixel of the 1080 x 1920 screen, scaled as the interface scales.
    const float unit = std::min(float(width) / UiStyle::ReferenceResolution.x, float(height) / UiStyle::ReferenceResolution.y);

    // The level fills most of the room between the display and the bottom margin, one way or
    // the other, unless its cups have already reached their largest comfortable size.
    float displayBottom = float(height);
    for (const auto& [name, element] : report.display) displayBottom = std::min(displayBottom, element.min.y);
    // What is drawn: trays, belts, cups and the waiting slots (press areas may reach past it).
    std::vector<Rect> pieces;
    for (const auto& line : report.trays) pieces.insert(pieces.end(), line.begin(), line.end());
    for (const auto& belt : report.belts) pieces.push_back(*belt);
    for (const auto& belt : report.cups) pieces.insert(pieces.end(), belt.begin(), belt.end());
    for (const auto& slot : Manager().waitingSlots)
        if (auto rect = BoardLayoutReport::DrawnBounds(slot->GetGameObject(), MainCamera())) pieces.push_back(*rect);
    Rect board = pieces.front();
    for (const Rect& piece : pieces) {
        board.min = glm::min(board.min, piece.min);
        board.max = glm::max(board.max, piece.max);
    }
    EXPECT_GE(board.min.x, 0.0f);
    EXPECT_LE(board.max.x, float(width));
    EXPECT_GE(board.min.y, 0.0f);
    const float heightFill = board.Size().y / (displayBottom - LevelFraming::BottomMargin * unit);
    const float widthFill = board.Size().x / float(width);
    float widestCup = 0.0f;
    for (const auto& belt : report.cups)
        for (const Rect& cup : belt) widestCup = std::max(widestCup, cup.Size().x / unit);
    if (widestCup < LevelFraming::MaxCupWidth * 0.9f) {
        EXPECT_GE(std::max(heightFill, widthFill), 0.8f) << "height " << heightFill << ", width " << widthFill;
    }
    EXPECT_LE(widestCup, LevelFraming::MaxCupWidth * 1.15f);
    // Also a belt laid over another, whose area draws back off the lower belt's arrow: the
    // level must keep the two arrows far enough apart that both keep a fingertip.
    for (size_t b = 0; b < report.pressAreas.size(); ++b) {
        ASSERT_TRUE(report.pressAreas[b].has_value()) << "belt " << b;
        const glm::vec2 size = report.pressAreas[b]->Size() / unit;
        EXPECT_GE(size.x, 96.0f) << "belt " << b;
        EXPECT_GE(size.y, 96.0f) << "belt " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ShippedLayout,
                         ::testing::Combine(::testing::ValuesIn(ShippedIndexes()),
                                            ::testing::Values(Shape{768, 1024}, Shape{1080, 1920}, Shape{1080, 2400},
                                                              Shape{1440, 3200}, Shape{1000, 1000})),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param).width) + "x" +
                                    std::to_string(std::get<1>(info.param).height);
                         });

} // namespace
