/*
 * Checks the tutorial's frame, hand and card against the board they explain, and the way a lesson
 * opens, closes and passes to the next level. The saved level is written before Load, so it
 * decides the step that comes up. Step tests use a small handmade board; fit tests load the
 * shipped levels at many screen sizes. Positions are compared in screen pixels: interface marks
 * through their rectangles, board pieces projected by the main camera.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ContentTestKit.h"
#include "content/BoardLayoutReport.h"
#include "content/ShippedLevels.h"
#include "content/TutorialCard.h"
#include "content/TutorialPointer.h"
#include "game/level/LevelLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/TutorialManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::TutorialManager;
using UISystems::UIManager;

namespace {

// A belt crossed by another one lying over it, and a tray line: every step has something to
// point at.
LevelData CrossedBelts() {
    LevelData level;
    level.trayLines.push_back(
        Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot3, TypeColor::Blue, false}}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0.0f, 0.0f, -7.0f},
                                       {TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    // This belt is raised by 0.8 and turned a quarter so that it lies across the first. The order
    // counts: the target functions below take belt 0 as the covered one and belt 1 as the free
    // one.
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {-2.0f, 0.8f, -4.0f},
                                       {TypeColor::Blue, TypeColor::Blue, TypeColor::Blue}, {0.0f, 90.0f, 0.0f}));
    return level;
}

class TutorialScreenTest : public SceneTest {
protected:
    // The saved level counts from 0, so 5 stands for the sixth level.
    void Start(int savedLevel, int width = 1080, int height = 1920) {
        world->Service<Engine::StoreService>();
        UISystems::PlayerPrefsManager::SetInt("LEVEL", savedLevel);
        Load(Repeated(CrossedBelts()), width, height);
    }
    glm::vec2 CentreOf(const std::string& name) {
        return Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter();
    }
    // Where the mark's pivot is: the fingertip of a hand.
    glm::vec2 PivotOf(const std::string& name) {
        const auto* rect = Named(name).GetComponent<Engine::RectTransform>();
        const Engine::UiRect r = rect->ScreenRect();
        // The pivot is a fraction of the rectangle: with min (100, 200), size (50, 80) and pivot
        // (0.5, 1) the point is (125, 280).
        return r.min + r.Size() * rect->pivot;
    }
    void TapButton(const std::string& name) {
        Tap(CentreOf(name));
        world->RunFrames(2);
    }
};

glm::vec2 PixelOf(const Engine::Camera& camera, glm::vec3 worldPoint) {
    // Only the pixel coordinates are kept; the third component is dropped.
    const glm::vec3 p = camera.WorldToPixel(worldPoint);
    return {p.x, p.y};
}

// What each step points at, on the built board.
using TargetOf = glm::vec2 (*)(const Engine::Camera&, SortwellGameManager&);
glm::vec2 FreeBeltArrow(const Engine::Camera& camera, SortwellGameManager& m) {
    // The result is used directly, so the belt's arrow must have a pixel in the camera's view.
    return *ArrowLocator::ArrowPixel(*m.conveyorBelts[1], camera);
}
glm::vec2 CoveredBeltArrow(const Engine::Camera& camera, SortwellGameManager& m) {
    return *ArrowLocator::ArrowPixel(*m.conveyorBelts[0], camera);
}
glm::vec2 FrontTray(const Engine::Camera& camera, SortwellGameManager& m) {
    return PixelOf(camera, m.traysCtrs[0]->trays[0]->GetGameObject().Position());
}
glm::vec2 SlotRow(const Engine::Camera& camera, SortwellGameManager& m) {
    glm::vec3 sum{0.0f};
    for (const auto& slot : m.waitingSlots) sum += slot->GetGameObject().Position();
    // The mean is taken in the world and then projected, since under perspective the mean of
    // projected points can differ. There has to be at least one slot to divide by.
    return PixelOf(camera, sum / static_cast<float>(m.waitingSlots.size()));
}

// One row of the step test. The target is a function rather than a point because the board and
// camera exist only once the test has loaded its scene.
struct StepCase {
    int savedLevel;
    int step;
    TargetOf target;
};

// Found by googletest through argument lookup, so a failing case prints as words instead of raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << "level " << c.savedLevel + 1 << ", step " << c.step; }

// The fixture already derives from the googletest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class TutorialStepTest : public TutorialScreenTest, public ::testing::WithParamInterface<StepCase> {};

// Each tutorial level shows its own step, framing what it is about with the hand's tip just
// off it; the steps leave the pointer to the full-screen close control.
TEST_P(TutorialStepTest, TheStepOfTheLevelPointsAtWhatItExplains) {
    const StepCase& c = GetParam();
    // The step number is also the ending of the names of its frame, hand and card.
    const std::string n = std::to_string(c.step);
    Start(c.savedLevel);
    ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
    TutorialManager* tutorial = TutorialManager::instance.Get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->_listTutorial.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(tutorial->_listTutorial[i]);
        EXPECT_TRUE(tutorial->_listTutorial[i]->IsDescendantOf(UIManager::instance->TUTORIAL->GetGameObject()));
        // Checks both ways: the step of this level is on, and the other three are off.
        EXPECT_EQ(tutorial->_listTutorial[i]->IsActiveSelf(), static_cast<int>(i) == c.step) << i;
    }

    const glm::vec2 target = c.target(MainCamera(), Manager());
    EXPECT_LT(glm::distance(CentreOf("TutorialFrame" + n), target), 4.0f);
    // The fingertip stands just off the target, straight below it or beside it.
    const glm::vec2 tip = PivotOf("TutorialHand" + n);
    // Offsets along the two axes, without sign. The smaller must be near 0, the larger between 20
    // and 120: a tip 60 below and 1 aside passes, while one 40 off both ways fails because it
    // stands diagonally.
    const glm::vec2 away = glm::abs(tip - target);
    EXPECT_LT(std::min(away.x, away.y), 4.0f);
    EXPECT_GT(std::max(away.x, away.y), 20.0f);
    EXPECT_LT(std::max(away.x, away.y), 120.0f);

    // A tap on the hand itself closes the tutorial like any other.
    Tap(CentreOf("TutorialHand" + n));
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

// Saved levels 0, 1, 5 and 10 carry steps 0 to 3. The fit tests below repeat these pairs, so a
// moved lesson has to be changed in both lists.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialStepTest,
                         ::testing::Values(StepCase{0, 0, FreeBeltArrow}, StepCase{1, 1, FrontTray},
                                           StepCase{5, 2, SlotRow}, StepCase{10, 3, CoveredBeltArrow}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, as in Level6Step2.
                             return "Level" + std::to_string(info.param.savedLevel + 1) + "Step" +
                                    std::to_string(info.param.step);
                         });

// The shipped tutorial levels at every screen shape from a square window to a 9:21 phone: the
// hand stays wholly on screen over its whole beat, still pointing at its target, and the card
// lies on screen hiding no tray, belt, cup, arrow or waiting slot, nor the step's own marks.
struct TutorialLevel {
    int index;
    int step;
};

void PrintTo(const TutorialLevel& c, std::ostream* os) { *os << "level " << c.index + 1 << ", step " << c.step; }

struct Screen {
    int width, height;
};

void PrintTo(const Screen& c, std::ostream* os) { *os << c.width << "x" << c.height; }

std::shared_ptr<const LevelsDatabase> Shipped() {
    // Read once per process, on the first call, and shared as const by the cases that follow. A
    // failed load is remembered as null, which the fit test reports before using it.
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        const LoadResult result = LevelLoader::LoadFromFile(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
    }();
    return database;
}

std::string Describe(const Engine::UiRect& r) {
    return "[" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ", " + std::to_string(int(r.max.x)) +
           ", " + std::to_string(int(r.max.y)) + "]";
}

bool Overlaps(const Engine::UiRect& a, const Engine::UiRect& b) {
    // Strict comparisons let rectangles touch: spans 0 to 10 and 10 to 20 do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool IsOnScreen(const Engine::UiRect& r, const Screen& screen) {
    // Half a pixel of tolerance on each side, so 1080.5 still passes on a screen 1080 wide.
    constexpr float Slack = 0.5f;
    return r.min.x >= -Slack && r.min.y >= -Slack && r.max.x <= float(screen.width) + Slack &&
           r.max.y <= float(screen.height) + Slack;
}

class TutorialFitTest : public TutorialScreenTest, public ::testing::WithParamInterface<std::tuple<TutorialLevel, Screen>> {};

TEST_P(TutorialFitTest, TheHandStaysOnScreenAndTheCardHidesNothingOfTheStep) {
    const auto [level, screen] = GetParam();
    ASSERT_TRUE(Shipped());
    world->Service<Engine::StoreService>();
    UISystems::PlayerPrefsManager::SetInt("LEVEL", level.index);
    Load(Shipped(), screen.width, screen.height);
    ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
    const std::string n = std::to_string(level.step);

    const auto* hand = Named("TutorialHand" + n).GetComponent<TutorialPointer>();
    const auto* frame = Named("TutorialFrame" + n).GetComponent<TutorialPointer>();
    ASSERT_TRUE(hand && frame);
    // The area covered over the whole movement, so the result does not depend on the moment at
    // which the test looks.
    const std::optional<Engine::UiRect> handSweep = hand->Sweep();
    ASSERT_TRUE(handSweep.has_value());
    EXPECT_TRUE(IsOnScreen(*handSweep, screen)) << "the hand reaches " << Describe(*handSweep);
    // Its fingertip still touches what the step is about: the frame's middle.
    const auto* handRect = Named("TutorialHand" + n).GetComponent<Engine::RectTransform>();
    const Engine::UiRect shown = handRect->ScreenRect();
    const glm::vec2 tip = shown.min + shown.Size() * handRect->pivot;
    // Turns canvas units into pixels, so the limit grows with the screen: at a scale of 0.5 the 90
    // units allow 45 pixels.
    const float unit = handRect->GetCanvas()->ScaleFactor();
    EXPECT_LT(glm::distance(tip, CentreOf("TutorialFrame" + n)), 90.0f * unit);

    const Engine::UiRect card = Named("TutorialBubble" + n).GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(IsOnScreen(card, screen)) << "the card at " << Describe(card);
    // Gathers the areas the card must keep clear of, with a name for each, so a failure tells
    // which one is covered.
    std::vector<std::pair<std::string, Engine::UiRect>> hidden;
    const BoardLayoutReport report = BoardLayoutReport::Measure(*world);
    for (const Engine::UiRect& piece : report.BoardRects()) hidden.emplace_back("a board piece", piece);
    // A slot without drawn bounds is passed over.
    for (const auto& slot : Manager().waitingSlots)
        if (auto rect = BoardLayoutReport::DrawnBounds(slot->GetGameObject(), MainCamera()))
            hidden.emplace_back("a waiting slot", *rect);
    hidden.emplace_back("the hand", *handSweep);
    // Unlike the hand, the frame is allowed to have no sweep, and then adds nothing to the list.
    if (auto sweep = frame->Sweep()) hidden.emplace_back("the frame", *sweep);
    for (const auto& [what, rect] : hidden)
        EXPECT_FALSE(Overlaps(card, rect)) << "the card " << Describe(card) << " lies over " << what << " " << Describe(rect);
}

// Four levels at eight screen sizes make 32 cases.
INSTANTIATE_TEST_SUITE_P(
    EveryShape, TutorialFitTest,
    ::testing::Combine(::testing::Values(TutorialLevel{0, 0}, TutorialLevel{1, 1}, TutorialLevel{5, 2}, TutorialLevel{10, 3}),
                       ::testing::Values(Screen{768, 1024}, Screen{720, 720}, Screen{1000, 1000}, Screen{540, 960},
                                         Screen{1080, 1920}, Screen{1080, 2400}, Screen{1080, 2520}, Screen{1440, 3200})),
    [](const auto& info) {
        const TutorialLevel level = std::get<0>(info.param);
        const Screen screen = std::get<1>(info.param);
        return "Level" + std::to_string(level.index + 1) + "_" + std::to_string(screen.width) + "x" +
               std::to_string(screen.height);
    });

TEST_F(TutorialScreenTest, TheMarksFollowTheBoardOnATallScreen) {
    Start(0, 1080, 2400);
    // The target is projected again at this screen size, so the frame must have been placed for
    // the taller view too.
    EXPECT_LT(glm::distance(CentreOf("TutorialFrame0"), FreeBeltArrow(MainCamera(), Manager())), 4.0f);
}

// A returning player's level loads behind the menu; its lesson waits for Play instead of
// being lost.
TEST_F(TutorialScreenTest, AReturningPlayerSeesTheLessonOnPressingPlay) {
    world->Service<Engine::StoreService>();
    // Has to be saved before Start loads the scene. It makes the game open on the menu, where the
    // tests that leave it unset go straight into the tutorial.
    UISystems::PlayerPrefsManager::SetInt("First", 1);
    Start(5);
    // A second of waiting shows that the lesson does not start by itself behind the menu.
    world->RunFor(1.0);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(Named("TutorialStep2").IsActiveSelf());

    TapButton("PlayButton");
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    EXPECT_TRUE(Named("TutorialStep2").IsActiveSelf());
    TapButton("CloseTutorialButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

// The next level comes up on a reloaded scene, whose tutorial manager takes over from the
// destroyed one and shows the step of that level.
TEST_F(TutorialScreenTest, TheNextLevelsStepShowsOnTheReloadedScene) {
    Start(0);
    TapButton("CloseTutorialButton");
    // Kept to watch the old manager: the reference turns false once its object is destroyed,
    // whereas the static instance moves on to the new one.
    Engine::Ref<TutorialManager> first = TutorialManager::instance;
    UIManager::setLevelCompleteDelegate.Raise(3);
    world->RunFor(0.1);
    // Pressed directly rather than by a tap on its place, and the result tells whether the button
    // took the press.
    ASSERT_TRUE(Named("NextLevelButton").GetComponent<Engine::Button>()->Press());
    // Gives the scene time to reload before the new manager is looked for.
    world->RunFor(0.6);
    EXPECT_FALSE(first);
    ASSERT_TRUE(TutorialManager::instance);
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    // Moving on from saved level 0 leads to level 1, whose lesson is step 1.
    EXPECT_TRUE(Named("TutorialStep1").IsActiveSelf());
    EXPECT_FALSE(Named("TutorialStep0").IsActiveSelf());
}

} // namespace
