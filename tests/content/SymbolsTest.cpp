/*
 * Checks the shapes that mark cups and trays by colour: that they appear on uncovered pieces,
 * match the colour, stand the same way up, contrast with what lies under them and follow the
 * settings switch. Scene tests save the symbols state before Load, then gather marks by walking a
 * piece's active mesh renderers and keeping objects whose name starts with "Symbol". The contrast
 * test needs no scene and works on palette colours alone.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ContentTestKit.h"
#include "content/ColourSymbol.h"
#include "content/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Cup.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/state/PlayerPrefsManager.h"

using namespace ContentKit;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;

namespace {

// The order matters: EveryColour lays the cups on the belt in this order, and the first test
// expects cup i to carry the shape of Colours[i].
const std::vector<TypeColor> Colours{TypeColor::Red,    TypeColor::Green,  TypeColor::Blue,  TypeColor::Pink,
                                     TypeColor::Purple, TypeColor::Orange, TypeColor::Yellow};

// A belt of every colour, a hidden cup among them, and a line of trays with one hidden.
LevelData EveryColour() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot4, TypeColor::Blue, true}}));
    ConveyorBeltData belt = Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -7}, Colours);
    // Index 2 is the blue cup; the first test treats the same index as the hidden one, so the two
    // must change together.
    belt.cups[2].hide = true;
    level.conveyorBelts.push_back(belt);
    return level;
}

class SymbolsTest : public SceneTest {
protected:
    void Open(int saved) {
        world->Service<Engine::StoreService>();
        PlayerPrefsManager::SetSymbolsState(saved);
        // Brings up the menu after loading, which the settings test needs to reach its button.
        PlayerPrefsManager::SetInt("First", 1);
        Load(Repeated(EveryColour()));
    }
    // The shapes of a piece that a player can see now.
    static std::vector<Engine::MeshPtr> Shown(const Engine::GameObject& piece) {
        std::vector<Engine::MeshPtr> shapes;
        // Inactive objects are left out by default, so a mark under a covered piece is not
        // counted. The rfind from position 0 can match only at the start of the name, which makes
        // it a prefix test.
        for (const Engine::MeshRenderer* renderer : piece.GetComponentsInChildren<Engine::MeshRenderer>())
            if (renderer->GetGameObject().name.rfind("Symbol", 0) == 0) shapes.push_back(renderer->mesh);
        return shapes;
    }
};

TEST_F(SymbolsTest, WithTheSwitchOnEveryShownCupAndTrayCarriesItsColoursShape) {
    Open(1);
    const ConveyorBelt& belt = *Manager().conveyorBelts[0];
    ASSERT_EQ(belt.cupsOnBelt.size(), Colours.size());
    for (size_t i = 0; i < Colours.size(); ++i) {
        SCOPED_TRACE(ToString(Colours[i]));
        const std::vector<Engine::MeshPtr> shapes = Shown(belt.cupsOnBelt[i]->GetGameObject());
        if (i == 2) {
            EXPECT_TRUE(shapes.empty()) << "a hidden cup keeps its colour to itself";
            continue;
        }
        ASSERT_EQ(shapes.size(), 1u);
        // This compares mesh pointers, not geometry, so ShapeOf has to hand out the same mesh each
        // time it is asked for a colour.
        EXPECT_EQ(shapes[0], ColourSymbol::ShapeOf(Colours[i]));
    }
    const TraysCtr& line = *Manager().traysCtrs[0];
    const std::vector<Engine::MeshPtr> front = Shown(line.trays[0]->GetGameObject());
    EXPECT_EQ(front.size(), 3u) << "one mark per seat";
    for (const auto& shape : front) EXPECT_EQ(shape, ColourSymbol::ShapeOf(TypeColor::Red));
    EXPECT_TRUE(Shown(line.trays[1]->GetGameObject()).empty()) << "a hidden tray shows nothing";

    // Seven shapes that differ in their outline: no two share their triangle count and size.
    std::set<std::pair<int, int>> outlines;
    for (TypeColor colour : Colours) {
        const Engine::MeshPtr shape = ColourSymbol::ShapeOf(colour);
        ASSERT_NE(shape, nullptr);
        // The second number is the width times 100 plus the depth, cut to a whole number: 0.30
        // wide and 0.25 deep gives 30.25, kept as 30.
        outlines.insert({shape->TriangleCount(), static_cast<int>(shape->BoundsSize().x * 100.0f + shape->BoundsSize().z)});
    }
    EXPECT_EQ(outlines.size(), Colours.size());
    EXPECT_EQ(ColourSymbol::ShapeOf(TypeColor::none), nullptr);
}

// Belts running every way round a tray line: a mark must read the same way up on a cup as on
// its tray, or a triangle reads as its opposite and a heart as a spade.
TEST_F(SymbolsTest, EveryMarkStandsTheSameWayUpOnCupsAndTrays) {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Green, false}, {TypeTray::Slot3, TypeColor::Pink, false}}));
    // The turn also sets the place: x comes out at -4, -1, 2 and 5, so the four belts stand three
    // units apart.
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f})
        level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {turn / 30.0f - 4.0f, 0, -7},
                                           {TypeColor::Green, TypeColor::Pink}, {0, turn, 0}));
    world->Service<Engine::StoreService>();
    PlayerPrefsManager::SetSymbolsState(1);
    Load(Repeated(level));
    std::vector<const Engine::GameObject*> marks;
    const auto collect = [&](const Engine::GameObject& piece) {
        for (const Engine::MeshRenderer* renderer : piece.GetComponentsInChildren<Engine::MeshRenderer>())
            if (renderer->GetGameObject().name.rfind("Symbol", 0) == 0) marks.push_back(&renderer->GetGameObject());
    };
    for (const auto& belt : Manager().conveyorBelts)
        for (const auto& cup : belt->cupsOnBelt) collect(cup->GetGameObject());
    // Cups are collected before trays, so an index below this count is a cup mark. Four belts of
    // two cups give 8.
    const size_t cupMarks = marks.size();
    ASSERT_EQ(cupMarks, 8u);
    for (const auto& tray : Manager().traysCtrs[0]->trays) collect(tray->GetGameObject());
    // Without a tray mark at the end of the list, the reference direction below would be taken
    // from a cup.
    ASSERT_GT(marks.size(), cupMarks);
    // Turns the mark's local z axis into the world and flattens it onto the ground plane. A
    // quarter turn about y gives (1, 0) where an unturned mark gives (0, 1), and their dot product
    // is 0.
    const auto upOf = [](const Engine::GameObject* mark) {
        const glm::vec3 up = mark->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::normalize(glm::vec2(up.x, up.z));
    };
    const glm::vec2 trayUp = upOf(marks.back());
    for (size_t k = 0; k < marks.size(); ++k) {
        SCOPED_TRACE(k < cupMarks ? "cup mark " + std::to_string(k) : "tray mark " + std::to_string(k - cupMarks));
        // A dot product of 0.999 allows a lean of about 2.5 degrees.
        EXPECT_GT(glm::dot(upOf(marks[k]), trayUp), 0.999f);
    }
}

// A mark reads on whatever it lies over: the white mouth of a cup, a tray's seat, and the body
// of every colour, dark or light.
TEST(SymbolLook, AMarkStandsOutFromEverythingItCanLieOver) {
    // Relative luminance: each sRGB channel is made linear first, then weighted. White gives 1 and
    // black 0.
    const auto luminance = [](glm::vec4 c) {
        const auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, equal colours give 1.
    const auto contrast = [&](glm::vec4 a, glm::vec4 b) {
        const float la = luminance(a);
        const float lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    const glm::vec4 fill = Palette::SymbolMark()->color;
    const glm::vec4 edge = Palette::SymbolEdge()->color;
    // The two ratios of a ground lying between fill and edge multiply to this one, so 7 promises
    // just about 2.6 (the root of 7) against the better of them. That is short of the 3 asked
    // below, hence the check per ground.
    EXPECT_GE(contrast(fill, edge), 7.0f);
    std::vector<std::pair<std::string, glm::vec4>> grounds{{"cup mouth", Palette::CupRim()->color},
                                                           {"tray seat", Palette::TraySocket()->color}};
    for (TypeColor colour : Colours) grounds.push_back({std::string(ToString(colour)), Palette::ColorMaterial(colour)->color});
    for (const auto& [name, ground] : grounds)
        EXPECT_GE(std::max(contrast(fill, ground), contrast(edge, ground)), 3.0f) << name;
}

// Off on a fresh install; the settings switch brings the marks on and off during play.
TEST_F(SymbolsTest, TheSettingsSwitchTurnsTheMarksOnAndOff) {
    Open(0);
    // The same cup is watched throughout, so the switch has to change pieces already on the board,
    // without a reload.
    const Engine::GameObject& cup = Manager().conveyorBelts[0]->cupsOnBelt[0]->GetGameObject();
    EXPECT_TRUE(Shown(cup).empty());
    const auto tap = [&](const std::string& name) {
        Tap(Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter());
        world->RunFrames(2);
    };
    tap("MenuSettingsButton");
    // The button is named for the present state: pressing the "off" one turns the marks on.
    tap("SymbolsOffButton");
    EXPECT_EQ(PlayerPrefsManager::GetSymbolsState(), 1);
    EXPECT_EQ(Shown(cup).size(), 1u);
    tap("SymbolsOnButton");
    EXPECT_EQ(PlayerPrefsManager::GetSymbolsState(), 0);
    EXPECT_TRUE(Shown(cup).empty());
}

} // namespace
