#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "content/BoardLayoutReport.h"
#include "engine/store/StoreService.h"
#include "game/autoplay/ArrowLocator.h"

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

} // namespace
