#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ContentTestKit.h"
#include "content/ColourSymbol.h"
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

const std::vector<TypeColor> Colours{TypeColor::Red,    TypeColor::Green,  TypeColor::Blue,  TypeColor::Pink,
                                     TypeColor::Purple, TypeColor::Orange, TypeColor::Yellow};

// A belt of every colour, a hidden cup among them, and a line of trays with one hidden.
LevelData EveryColour() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot4, TypeColor::Blue, true}}));
    ConveyorBeltData belt = Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -7}, Colours);
    belt.cups[2].hide = true;
    level.conveyorBelts.push_back(belt);
    return level;
}

class SymbolsTest : public SceneTest {
protected:
    void Open(int saved) {
        world->Service<Engine::StoreService>();
        PlayerPrefsManager::SetSymbolsState(saved);
        PlayerPrefsManager::SetInt("First", 1);
        Load(Repeated(EveryColour()));
    }
    // The shapes of a piece that a player can see now.
    static std::vector<Engine::MeshPtr> Shown(const Engine::GameObject& piece) {
        std::vector<Engine::MeshPtr> shapes;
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
        outlines.insert({shape->TriangleCount(), static_cast<int>(shape->BoundsSize().x * 100.0f + shape->BoundsSize().z)});
    }
    EXPECT_EQ(outlines.size(), Colours.size());
    EXPECT_EQ(ColourSymbol::ShapeOf(TypeColor::none), nullptr);
}

// Off on a fresh install; the settings switch brings the marks on and off during play.
TEST_F(SymbolsTest, TheSettingsSwitchTurnsTheMarksOnAndOff) {
    Open(0);
    const Engine::GameObject& cup = Manager().conveyorBelts[0]->cupsOnBelt[0]->GetGameObject();
    EXPECT_TRUE(Shown(cup).empty());
    const auto tap = [&](const std::string& name) {
        Tap(Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter());
        world->RunFrames(2);
    };
    tap("MenuSettingsButton");
    tap("SymbolsOffButton");
    EXPECT_EQ(PlayerPrefsManager::GetSymbolsState(), 1);
    EXPECT_EQ(Shown(cup).size(), 1u);
    tap("SymbolsOnButton");
    EXPECT_EQ(PlayerPrefsManager::GetSymbolsState(), 0);
    EXPECT_TRUE(Shown(cup).empty());
}

} // namespace
