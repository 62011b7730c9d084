#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ContentTestKit.h"
#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"
#include "content/ShippedLevels.h"
#include "engine/store/StoreService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/BoardModel.h"
#include "game/autoplay/LevelGenerator.h"
#include "game/autoplay/Solver.h"
#include "game/board/BoardInvariant.h"
#include "game/board/Cup.h"
#include "game/ui/ClickEffect.h"
#include "game/level/LevelChecks.h"
#include "game/level/LevelLoader.h"

using namespace Sortwell;
using UISystems::GameState;
using UISystems::UIManager;

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
// How long the board must stay still before the next press, and the longest wait for it.
constexpr float SettleSeconds = 0.6f;
constexpr float MaxWaitSeconds = 30.0f;

std::shared_ptr<const LevelsDatabase> Shipped() {
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        const LoadResult result = LevelLoader::LoadFromFile(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
    }();
    return database;
}

std::vector<int> ShippedIndexes() {
    std::vector<int> indexes;
    if (const auto database = Shipped())
        for (int i = 0; i < static_cast<int>(database->levels.size()); ++i) indexes.push_back(i);
    return indexes;
}

class ShippedLevel : public ContentKit::SceneTest {
protected:
    // The game on a device that has played before up to `index`: the saved counter selects
    // the level and the first-launch flag sends the interface straight into the game.
    void LoadLevel(int index, int width = 1080, int height = 1920) {
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", index);
        store.SetInt("First", 0);
        Load(Shipped(), width, height);
    }

    int SavedLevel() { return world->Service<Engine::StoreService>().Store().GetInt("LEVEL", -1); }

    bool IsOver() const {
        return UIManager::gameState == GameState::LEVELCOMPLETE || UIManager::gameState == GameState::GAMEOVER;
    }

    // Steps frames until the board has been still for SettleSeconds (or the level ended); false
    // if that never happens.
    bool WaitForRest() {
        float still = 0.0f;
        for (float waited = 0.0f; waited < MaxWaitSeconds; waited += FrameSeconds) {
            if (IsOver()) return true;
            still = Autoplayer::IsBoardQuiet(Manager()) ? still + FrameSeconds : 0.0f;
            if (still >= SettleSeconds) return true;
            world->Step(FrameSeconds);
        }
        return false;
    }
};

std::string Where(int level, int step) {
    std::ostringstream text;
    text << "level " << level << ", press " << step << ": ";
    return text.str();
}

class PlayShippedLevel : public ShippedLevel, public ::testing::WithParamInterface<int> {};

} // namespace

TEST(ShippedLevels, LoadAndKeepTheRulesOfTheContent) {
    const LoadResult result = LevelLoader::LoadFromFile(ShippedLevels::DefaultPath());
    ASSERT_TRUE(result.ok) << result.error;
    const LevelsDatabase& database = result.database;
    // Past the last level the game cycles through the levels after the first ten.
    EXPECT_GE(database.levels.size(), 12u);

    EXPECT_EQ(CheckColourBalance(database, "levels.json"), std::vector<std::string>{});
    CapacityTable capacities;
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind)
        capacities.cupPlaces[static_cast<size_t>(kind)] =
            static_cast<int>(BeltTemplates::ShapeOf(static_cast<TypeConveyorBelt>(kind)).places.size());
    capacities.trayPlaces = BoardGeometry::TrayPlacesPerLine;
    const ValidationResult fits = ValidateCapacities(database, capacities, "levels.json");
    EXPECT_TRUE(fits.ok) << fits.error;

    std::set<TypeTray> trayKinds;
    std::set<TypeConveyorBelt> beltKinds;
    bool hasHiddenCup = false;
    bool hasHiddenTray = false;
    for (const LevelData& level : database.levels) {
        for (const TrayLineData& line : level.trayLines)
            for (const TrayData& tray : line.trays) {
                trayKinds.insert(tray.trayType);
                hasHiddenTray = hasHiddenTray || tray.hide;
            }
        for (const ConveyorBeltData& belt : level.conveyorBelts) {
            beltKinds.insert(belt.type);
            for (const CupData& cup : belt.cups) hasHiddenCup = hasHiddenCup || cup.hide;
        }
    }
    EXPECT_EQ(trayKinds.size(), static_cast<size_t>(TrayKindCount));
    EXPECT_EQ(beltKinds.size(), static_cast<size_t>(ConveyorBeltKindCount));
    EXPECT_TRUE(hasHiddenCup);
    EXPECT_TRUE(hasHiddenTray);
}

// Which belts each level lays over which, as designed: the geometry of the templates and the
// positions in the file must keep producing exactly these covers.
TEST_F(ShippedLevel, BeltsLieOverTheBeltsTheyAreMeantTo) {
    const std::vector<std::vector<std::vector<int>>> designed{
        {{}},                                      // 0
        {{}},                                      // 1
        {{}, {}},                                  // 2
        {{}, {}, {}},                              // 3
        {{}, {}},                                  // 4
        {{}, {}, {}},                              // 5
        {{}, {}, {}, {}},                          // 6
        {{}, {}, {}},                              // 7
        {{}, {}, {}, {}},                          // 8
        {{}, {}, {}, {}},                          // 9
        {{1}, {}, {}},                             // 10
        {{2}, {}, {}, {}},                         // 11
        {{}, {}, {}, {}},                          // 12
        {{}, {}, {}},                              // 13
        {{}, {2}, {}, {}},                         // 14
        {{}, {2}, {}, {2}},                        // 15
        {{}, {3}, {3}, {}},                        // 16
        {{3}, {}, {}, {2}},                        // 17
        {{1}, {}, {1}},                            // 18
        {{4}, {}, {}, {}, {}},                     // 19
        {{}, {}, {}, {}},                          // 20
        {{}, {}, {1, 3}, {}},                      // 21
        {{1, 3}, {}, {}, {}},                      // 22
        {{4}, {2, 3}, {3}, {}, {}},                // 23
        {{}, {}, {}, {}, {}},                      // 24
        {{2}, {}, {}},                             // 25
        {{1, 2}, {}, {1}, {}},                     // 26
        {{2}, {}, {}},                             // 27
        {{2}, {}, {}, {}},                         // 28
        {{1, 2}, {}, {}, {}},                      // 29
        {{2, 3}, {}, {3}, {}},                     // 30
        {{}, {}, {}, {}, {}},                      // 31
        {{1}, {}, {}, {2}},                        // 32
        {{2}, {}, {1}, {}},                        // 33
        {{1}, {}, {}, {}, {}},                     // 34
        {{}, {}, {}},                              // 35
        {{1}, {}, {1}, {}, {}},                    // 36
        {{1, 3}, {3}, {}, {}},                     // 37
        {{}, {}, {}, {}},                          // 38
        {{2, 4}, {}, {4}, {1}, {}},                // 39
        {{2}, {}, {}},                             // 40
        {{}, {3}, {}, {}},                         // 41
        {{}, {3}, {}, {}},                         // 42
        {{3}, {}, {}, {}},                         // 43
        {{1, 2}, {2, 3}, {}, {}},                  // 44
        {{2}, {}, {}, {1}},                        // 45
        {{1}, {}, {1}, {}},                        // 46
        {{2, 3}, {}, {1}, {}, {}},                 // 47
        {{2}, {}, {}, {}},                         // 48
        {{}, {2, 5}, {}, {}, {2}, {}},             // 49
        {{3}, {2}, {}, {}},                        // 50
        {{1}, {2}, {}, {2}, {}},                   // 51
        {{}, {}, {}, {}},                          // 52
        {{}, {}, {}, {2}, {}},                     // 53
        {{2, 5}, {}, {}, {}, {}, {2}},             // 54
        {{1}, {3}, {3}, {}},                       // 55
        {{1}, {}, {}, {}},                         // 56
        {{1}, {}, {}, {1}},                        // 57
        {{1, 2}, {}, {1}, {}},                     // 58
        {{2, 3}, {}, {}, {2}, {2}},                // 59
    };
    ASSERT_NE(Shipped(), nullptr);
    ASSERT_EQ(Shipped()->levels.size(), designed.size());
    for (size_t index = 0; index < designed.size(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        TearDown();
        world = std::make_unique<Engine::World>();
        LoadLevel(static_cast<int>(index));
        const BoardModel board = BoardModel::FromBoard(Manager());
        std::vector<std::vector<int>> found;
        for (const BoardModel::Belt& belt : board.belts) {
            EXPECT_FALSE(belt.IsBlocked);
            std::vector<int> over = belt.coveredBy;
            std::sort(over.begin(), over.end());
            found.push_back(over);
        }
        EXPECT_EQ(found, designed[index]);
        for (size_t b = 0; b < found.size(); ++b)
            EXPECT_EQ(Manager().conveyorBelts[b]->IsActiveStart, found[b].empty()) << "belt " << b;
    }
}

// On a tall phone and on a tablet alike, every belt that is free at the start shows its arrow
// on screen, clear of the interface, and a press there reaches that arrow and nothing in front of it.
TEST_F(ShippedLevel, FreeArrowsCanBePressedOnEveryScreenShape) {
    ASSERT_NE(Shipped(), nullptr);
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{768, 1024}, std::pair{1080, 2400}}) {
        for (int index = 0; index < static_cast<int>(Shipped()->levels.size()); ++index) {
            SCOPED_TRACE("level " + std::to_string(index) + " on " + std::to_string(width) + "x" + std::to_string(height));
            TearDown();
            world = std::make_unique<Engine::World>();
            LoadLevel(index, width, height);
            if (UIManager::gameState == GameState::TUTORIAL) Tap({width * 0.5f, height * 0.5f});  // the hint goes
            ASSERT_EQ(UIManager::gameState, GameState::GAME);
            for (size_t b = 0; b < Manager().conveyorBelts.size(); ++b) {
                const ConveyorBelt* belt = Manager().conveyorBelts[b].Get();
                if (!belt || !belt->IsActiveStart) continue;
                const std::optional<glm::vec2> pixel = ArrowLocator::ArrowPixel(*belt, MainCamera());
                ASSERT_TRUE(pixel.has_value()) << "belt " << b;
                EXPECT_TRUE(pixel->x >= 0 && pixel->y >= 0 && pixel->x <= width && pixel->y <= height)
                    << "belt " << b << " at " << pixel->x << ", " << pixel->y;
                const Engine::GameObject* hit = HitAt(*pixel);
                EXPECT_TRUE(hit && hit->tag == "Arrow" && hit->GetComponentInParent<ConveyorBelt>() == belt)
                    << "belt " << b << ": the press reaches " << (hit ? hit->name : std::string("nothing"));
                EXPECT_FALSE(world->Service<Engine::EventSystem>().IsPointerOverUI(*pixel))
                    << "belt " << b << ": the arrow lies under the interface";
            }
        }
    }
}

// Every shipped level, played in the real game scene: the board is read, a winning line of
// presses is worked out, and each press is a pointer press at the belt's arrow. After every
// press the board must look the way the model said it would.
TEST_P(PlayShippedLevel, IsWonThroughArrowPresses) {
    const int index = GetParam();
    LoadLevel(index);
    SortwellGameManager& manager = Manager();
    ASSERT_EQ(manager.currentLevelIndex, index);
    ASSERT_FALSE(manager.conveyorBelts.empty()) << "level " << index << " built no belts";

    std::vector<int> plan;
    size_t next = 0;
    std::optional<BoardModel> expected;
    for (int step = 0; !IsOver(); ++step) {
        ASSERT_LT(step, 400) << Where(index, step) << "too many presses";
        ASSERT_TRUE(WaitForRest()) << Where(index, step) << "the board never came to rest";
        if (IsOver()) break;
        if (UIManager::gameState == GameState::TUTORIAL) {
            Tap({world->ScreenWidth() * 0.5f, world->ScreenHeight() * 0.5f});  // the hint goes at a press
            ASSERT_EQ(UIManager::gameState, GameState::GAME) << Where(index, step) << "the tutorial hint stayed";
            ASSERT_TRUE(WaitForRest()) << Where(index, step) << "the board never came to rest";
        }
        ASSERT_EQ(UIManager::gameState, GameState::GAME) << Where(index, step) << "not in play";

        const BoardModel board = BoardModel::FromBoard(manager);
        if (expected && !(board == *expected)) {
            ADD_FAILURE() << Where(index, step) << "the board is not where the model said\nexpected:\n"
                          << expected->Describe() << "found:\n"
                          << board.Describe();
            plan.clear();
        }
        if (next >= plan.size()) {
            const Solver::Result result = Solver::Solve(board);
            ASSERT_TRUE(result.IsSolved) << Where(index, step) << "no winning presses (searched " << result.nodes
                                         << " boards)\n"
                                         << board.Describe();
            plan = result.presses;
            next = 0;
        }
        const int belt = plan[next++];

        const ConveyorBelt* live = manager.conveyorBelts[static_cast<size_t>(belt)].Get();
        ASSERT_NE(live, nullptr) << Where(index, step) << "belt " << belt << " is gone";
        const std::optional<glm::vec2> pixel = ArrowLocator::ArrowPixel(*live, MainCamera());
        ASSERT_TRUE(pixel.has_value()) << Where(index, step) << "belt " << belt << " has no arrow on screen";
        ASSERT_TRUE(pixel->x >= 0 && pixel->y >= 0 && pixel->x <= world->ScreenWidth() && pixel->y <= world->ScreenHeight())
            << Where(index, step) << "the arrow of belt " << belt << " is off screen at " << pixel->x << ", " << pixel->y;
        const Engine::GameObject* hit = HitAt(*pixel);
        ASSERT_TRUE(hit && hit->tag == "Arrow" && hit->GetComponentInParent<ConveyorBelt>() == live)
            << Where(index, step) << "a press at the arrow of belt " << belt << " reaches "
            << (hit ? hit->name + " (" + hit->tag + ")" : std::string("nothing"));

        expected = board;
        ASSERT_EQ(expected->Press(belt), BoardModel::Outcome::Placed) << Where(index, step);
        Tap(*pixel);
    }
    ASSERT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE) << "level " << index << " was lost";
    world->RunFor(1.0);
    EXPECT_EQ(SavedLevel(), index + 1) << "level " << index;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayShippedLevel, ::testing::ValuesIn(ShippedIndexes()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlayShippedLevel);

// Away from the winning lines too: random boards played with random presses (parking cups,
// splitting sends over trays and waiting slots, filling and emptying slots), and after every
// press the live board must be exactly where the model put it.
TEST_F(ShippedLevel, ModelFollowsTheBoardUnderRandomPresses) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        const TypeTray kinds[] = {TypeTray::Slot3, TypeTray::Slot4, TypeTray::Slot6, TypeTray::Slot8};

        LevelData level;
        std::vector<TypeColor> cups;
        const int colours = 3 + pick(5);
        const int lines = 2 + pick(2);
        for (int l = 0; l < lines; ++l) {
            TrayLineData line;
            for (int t = 1 + pick(4); t > 0; --t) {
                const TypeTray kind = kinds[pick(4)];
                if (cups.size() + static_cast<size_t>(TrayPlaces(kind)) > 48) break;
                const auto color = static_cast<TypeColor>(pick(colours));
                line.trays.push_back({kind, color, pick(3) == 0});
                cups.insert(cups.end(), static_cast<size_t>(TrayPlaces(kind)), color);
            }
            level.trayLines.push_back(line);
        }
        std::shuffle(cups.begin(), cups.end(), random);
        // Columns of long belts; twelve places each holds every layout drawn here.
        const int belts = std::max(2, static_cast<int>((cups.size() + 11) / 12));
        for (int b = 0; b < belts; ++b)
            level.conveyorBelts.push_back(ContentKit::Belt(TypeConveyorBelt::ConveyorBelt2,
                                                           {-3.6f + 2.4f * static_cast<float>(b), 0.0f, -8.0f}, {}));
        for (size_t c = 0; c < cups.size(); ++c)
            level.conveyorBelts[c % static_cast<size_t>(belts)].cups.push_back({cups[c], pick(4) == 0});
        ASSERT_LE(belts, 4);

        TearDown();
        world = std::make_unique<Engine::World>();
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", 11);
        store.SetInt("First", 0);
        Load(ContentKit::Repeated(level));

        std::optional<BoardModel> expected;
        for (int step = 0; step < 60 && !IsOver(); ++step) {
            ASSERT_TRUE(WaitForRest()) << "press " << step;
            if (IsOver()) break;
            const BoardModel board = BoardModel::FromBoard(Manager());
            if (expected) {
                ASSERT_EQ(board, *expected) << "press " << step << "\nexpected:\n"
                                            << expected->Describe() << "found:\n"
                                            << board.Describe();
            }
            std::vector<int> placing;
            for (int belt : board.Moves()) {
                BoardModel after = board;
                if (after.Press(belt) == BoardModel::Outcome::Placed) placing.push_back(belt);
            }
            if (placing.empty()) break;
            const int belt = placing[static_cast<size_t>(pick(static_cast<int>(placing.size())))];
            expected = board;
            expected->Press(belt);
            const std::optional<glm::vec2> pixel =
                ArrowLocator::ArrowPixel(*Manager().conveyorBelts[static_cast<size_t>(belt)], MainCamera());
            ASSERT_TRUE(pixel.has_value());
            Tap(*pixel);
        }
        // The end the model comes to is the end on screen.
        if (!expected) continue;
        world->RunFor(3.0);
        switch (expected->GetStatus()) {
        case BoardModel::Status::Won: EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE); break;
        case BoardModel::Status::Lost: EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER); break;
        case BoardModel::Status::Stalled: EXPECT_EQ(UIManager::gameState, GameState::GAME); break;
        case BoardModel::Status::Playing: break;  // only partly placed sends were left
        }
    }
}

// A damaged store with a negative level counter: the first level is played, and the caption
// says so, both as the scene comes up and once the game screen is set.
TEST_F(ShippedLevel, ANegativeCounterPlaysTheFirstLevelUnderItsOwnCaption) {
    for (int counter : {-2, -1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE("counter " + std::to_string(counter));
        TearDown();
        world = std::make_unique<Engine::World>();
        LoadLevel(counter);
        EXPECT_EQ(Manager().currentLevelIndex, 0);
        const Engine::Text* caption = Named("LevelText").GetComponent<Engine::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, "Level 1");
        UIManager::instance->SetGame();
        EXPECT_EQ(caption->text, "Level 1");
    }
}

// Random presses at random moments, frame-exact races included (a press in the very frame a
// front cup already bound for a tray stands still), on every shipped level and on generated
// ones. Every frame the board must keep its invariant, and every run must end, won or lost.
class RandomPressRun : public ShippedLevel {
protected:
    struct Run {
        std::string error;   // the first broken rule, with where and when
        bool IsOver = false;
        int presses = 0;
        double seconds = 0.0;
    };

    // Plays the loaded level until it ends or the time runs out. `level` is its record.
    Run PlayRandomly(const LevelData& level, unsigned seed, double limitSeconds) {
        std::mt19937 random(seed);
        const auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
        const auto pick = [&random](size_t below) { return static_cast<size_t>(random() % below); };
        Run run;
        const double start = world->GetTime().GameTime();
        int waitFrames = 0;
        bool isWaitingForRace = false;
        for (int frame = 0;; ++frame) {
            run.seconds = world->GetTime().GameTime() - start;
            const std::string broken = BoardInvariant(Manager(), level);
            if (!broken.empty()) {
                run.error = "frame " + std::to_string(frame) + " (" + std::to_string(run.seconds) + " s, after " +
                            std::to_string(run.presses) + " presses): " + broken;
                return run;
            }
            if (IsOver()) {
                run.IsOver = true;
                // The board is still checked until it has been cleared (a win) or for a while (a
                // loss), and no cup may vanish with the clear before it has landed.
                for (int after = 0; after < 300 && !Manager().conveyorBelts.empty(); ++after) {
                    const bool isOnItsWay = Manager().IsAnyCupOnItsWayToATray();
                    world->Step(FrameSeconds);
                    if (isOnItsWay && Manager().conveyorBelts.empty()) {
                        run.error = "after the end, frame " + std::to_string(after) + ": the board was cleared with a cup still on its way";
                        return run;
                    }
                    const std::string late = BoardInvariant(Manager(), level);
                    if (!late.empty()) {
                        run.error = "after the end, frame " + std::to_string(after) + ": " + late;
                        return run;
                    }
                }
                return run;
            }
            if (run.seconds > limitSeconds) return run;

            if (UIManager::gameState == GameState::TUTORIAL) {
                Tap({world->ScreenWidth() * 0.5f, world->ScreenHeight() * 0.5f});
                continue;
            }
            std::optional<size_t> target;
            if (isWaitingForRace) {
                // The frame a front cup is bound for a tray or slot, still at the front and still.
                for (size_t b = 0; b < Manager().conveyorBelts.size() && !target; ++b) {
                    const ConveyorBelt* belt = Manager().conveyorBelts[b].Get();
                    const Cup* front = belt && !belt->cupsOnBelt.empty() ? belt->cupsOnBelt.front().Get() : nullptr;
                    if (front && front->IsAnim && !front->IsMove && front->CurrentState == CupState::Active) target = b;
                }
                if (target || --waitFrames <= 0) isWaitingForRace = false;
            } else if (--waitFrames <= 0) {
                // Mostly presses that have somewhere to go, sometimes any belt at all.
                std::vector<size_t> free, useful;
                for (size_t b = 0; b < Manager().conveyorBelts.size(); ++b) {
                    const ConveyorBelt* belt = Manager().conveyorBelts[b].Get();
                    if (!belt || belt->cupsOnBelt.empty() || !belt->IsActiveStart) continue;
                    free.push_back(b);
                    const Cup* front = belt->cupsOnBelt.front().Get();
                    if (front && BoardModel::FromBoard(Manager()).Press(static_cast<int>(b)) == BoardModel::Outcome::Placed)
                        useful.push_back(b);
                }
                const std::vector<size_t>& choice = !useful.empty() && chance(0.85) ? useful : free;
                if (!choice.empty()) target = choice[pick(choice.size())];
                // The next press: at once, a few frames on, or a while later; now and then at the
                // first frame that shows a bound cup standing at the front of its belt.
                const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random);
                waitFrames = roll < 0.25 ? 1 : roll < 0.5 ? 2 + static_cast<int>(pick(8)) : 10 + static_cast<int>(pick(60));
                if (chance(0.3)) {
                    isWaitingForRace = true;
                    waitFrames = 90;
                }
            }
            if (target) {
                const ConveyorBelt* belt = Manager().conveyorBelts[*target].Get();
                if (const std::optional<glm::vec2> pixel = ArrowLocator::ArrowPixel(*belt, MainCamera())) {
                    // Down and up seen by the same frame: one press, read in this very frame.
                    world->Service<Engine::Input>().FeedPointerDown(*pixel);
                    world->Service<Engine::Input>().FeedPointerUp(*pixel);
                    ++run.presses;
                }
            }
            world->Step(FrameSeconds);
        }
    }

    void LoadGenerated(const LevelData& level) {
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", 11);  // no tutorial step stands there
        store.SetInt("First", 0);
        Load(ContentKit::Repeated(level));
    }

    static constexpr double LimitSeconds = 300.0;
};

TEST_F(RandomPressRun, ShippedLevelsKeepTheBoardSoundAndEnd) {
    int runs = 0, wins = 0;
    ASSERT_NE(Shipped(), nullptr);
    for (int index = 0; index < static_cast<int>(Shipped()->levels.size()); ++index)
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE("level " + std::to_string(index) + ", seed " + std::to_string(seed));
            TearDown();
            world = std::make_unique<Engine::World>();
            LoadLevel(index);
            const Run run = PlayRandomly(Shipped()->levels[static_cast<size_t>(index)], seed, LimitSeconds);
            ASSERT_EQ(run.error, "");
            wins += UIManager::gameState == GameState::LEVELCOMPLETE ? 1 : 0;
            ++runs;
            ASSERT_TRUE(run.IsOver) << "neither won nor lost after " << run.seconds << " s and " << run.presses << " presses";
        }
    RecordProperty("runs", runs);
    RecordProperty("wins", wins);
}

TEST_F(RandomPressRun, GeneratedLevelsKeepTheBoardSoundAndEnd) {
    int runs = 0, wins = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("generated level, seed " + std::to_string(seed));
        const LevelData level = LevelGenerator::Generate(seed);
        TearDown();
        world = std::make_unique<Engine::World>();
        LoadGenerated(level);
        const Run run = PlayRandomly(level, static_cast<unsigned>(seed), LimitSeconds);
        ASSERT_EQ(run.error, "");
        wins += UIManager::gameState == GameState::LEVELCOMPLETE ? 1 : 0;
        ++runs;
        ASSERT_TRUE(run.IsOver) << "neither won nor lost after " << run.seconds << " s and " << run.presses << " presses";
    }
    RecordProperty("runs", runs);
    RecordProperty("wins", wins);
}

// The component on its own: added to the scene, it plays the level through real presses.
class AutoplayInTheGame : public ShippedLevel {
protected:
    Autoplayer& AddAutoplayer() { return world->CreateObject("Autoplayer").AddComponent<Autoplayer>(); }
    void RunUntilOver(float seconds = 400.0f) {
        for (float t = 0.0f; t < seconds && !IsOver(); t += FrameSeconds) world->Step(FrameSeconds);
    }
    Autoplayer& PlayOnItsOwn(int index) {
        LoadLevel(index);
        Autoplayer& autoplayer = AddAutoplayer();
        RunUntilOver();
        return autoplayer;
    }
    // A board that cannot be won: more green cups than waiting places and no green tray, and the
    // red cups that fill the first tray queue behind greens.
    void LoadHopeless() {
        LevelData level;
        level.trayLines = {ContentKit::Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot3, TypeColor::Blue, false}})};
        using enum TypeColor;
        level.conveyorBelts = {
            ContentKit::Belt(TypeConveyorBelt::ConveyorBelt2, {0.0f, 0.0f, -8.0f}, std::vector<TypeColor>(12, Green)),
            ContentKit::Belt(TypeConveyorBelt::ConveyorBelt1, {1.5f, 0.0f, -6.5f}, {Green, Green, Green, Green, Red, Red, Red})};
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", 11);
        store.SetInt("First", 0);
        Load(ContentKit::Repeated(level));
    }
};

TEST_F(AutoplayInTheGame, FallsBackToSinglePressesWhenNothingWins) {
    LoadHopeless();
    const Autoplayer& autoplayer = AddAutoplayer();
    RunUntilOver(60.0f);
    // Nothing wins, so it sends what it can until the board is stuck.
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_GT(autoplayer.greedyPresses, 0);
    EXPECT_TRUE(autoplayer.IsEnabled());
}

TEST_F(AutoplayInTheGame, PressesNothingWhileSwitchedOff) {
    LoadHopeless();
    Autoplayer& autoplayer = AddAutoplayer();
    autoplayer.SetEnabled(false);
    world->RunFor(10.0);
    EXPECT_TRUE(autoplayer.presses.empty());
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(Manager().conveyorBelts[0]->GetTotalCups(), 12);
}

TEST_F(AutoplayInTheGame, TapsTheHintAwayAndWins) {
    ASSERT_NE(Shipped(), nullptr);
    const Autoplayer& autoplayer = PlayOnItsOwn(1);  // a level that opens with a tutorial hint
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_TRUE(autoplayer.IsEnabled());
    EXPECT_FALSE(autoplayer.presses.empty());
}

TEST_F(AutoplayInTheGame, WinsALevelThatNeedsLookingAhead) {
    ASSERT_NE(Shipped(), nullptr);
    // Pressing the best-looking belt every time loses this one.
    const LevelData& level = Shipped()->levels.at(24);
    BoardModel greedy = BoardModel::FromLevel(level, {}, {4, 4, 4});
    while (greedy.GetStatus() == BoardModel::Status::Playing) greedy.Press(*Solver::Greedy(greedy));
    ASSERT_FALSE(greedy.IsWon());

    const Autoplayer& autoplayer = PlayOnItsOwn(24);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(autoplayer.greedyPresses, 0);
    EXPECT_TRUE(autoplayer.IsEnabled());
}
