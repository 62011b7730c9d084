/*
 * Loads the whole game scene into a test world and checks it as a player would meet it: what the
 * scene holds, how taps on buttons and belt arrows move the game between screens, and whether the
 * board and the confetti fit several screen shapes. The tests share one fixture whose helpers find
 * a target, tap its pixel and judge whether a screen is fully shown or hidden. Load has to come
 * before any tap, and the world has to run for a while before a test looks at the outcome. The
 * current screen is read from the static UIManager::gameState.
 */
#include <algorithm>
#include <set>
#include <string>

#include "ContentTestKit.h"
#include "content/BoardGeometry.h"
#include "content/TrayTemplates.h"
#include "engine/store/StoreService.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/state/PlayerPrefsManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::UIManager;

namespace {

// One red tray and a belt of three red cups: a single press wins.
LevelData OnePressLevel() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}}));
    level.conveyorBelts.push_back(
        Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -6}, {TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    return level;
}

// Four colours, then reds: the fourth press finds every waiting slot holding another colour.
LevelData LosingLevel() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}}));
    // Seven cups in all. The only tray is red, so blue, green and pink from the first three
    // presses have to wait, and yellow comes with the fourth. The retry test counts the same seven
    // to see that the belt was filled again.
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -6},
                                       {TypeColor::Blue, TypeColor::Green, TypeColor::Pink, TypeColor::Yellow,
                                        TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    return level;
}

// Adds tapping and screen checks to SceneTest. Helpers that use ASSERT must return void, and a
// failed ASSERT leaves only the helper: the test that called it goes on with its next line.
class GameSceneTest : public SceneTest {
protected:
    Engine::Button& ButtonNamed(const std::string& name) {
        Engine::Button* button = Named(name).GetComponent<Engine::Button>();
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // A real tap on the middle of a button, through the UI event system.
    void TapButton(const std::string& name) {
        // The tap is aimed at a pixel, not at the button object, so anything lying over the middle
        // of the button would take it instead.
        Tap(ButtonNamed(name).GetGameObject().GetComponent<Engine::RectTransform>()->ScreenCenter());
        // Two frames let the button's listener run, so callers can compare gameState at once.
        // Fades take longer and need a further RunFor before IsShown or IsHidden is asked.
        world->RunFrames(2);
    }
    // The alpha margins in this check and in IsHidden absorb rounding at the end of a fade. A
    // group halfway through, at alpha 0.5, is neither shown nor hidden, and an empty reference
    // gives false in both, so !IsShown does not mean hidden.
    bool IsShown(const Engine::Ref<Engine::CanvasGroup>& group) {
        return group && group->alpha > 0.99f && group->blocksPointer && group->interactable;
    }
    bool IsHidden(const Engine::Ref<Engine::CanvasGroup>& group) {
        return group && group->alpha < 0.01f && !group->blocksPointer && !group->interactable;
    }
    // The first level opens with its tutorial step; any press dismisses it.
    void DismissTutorial() {
        ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
        TapButton("CloseTutorialButton");
        ASSERT_EQ(UIManager::gameState, GameState::GAME);
    }
    // Finds the arrow's pixel through the camera and taps there, so the press also proves that the
    // interface lets the pointer through to the board. No frames are run here; the caller has to
    // run the world before it looks at the cups.
    void PressArrow(ConveyorBelt& belt) {
        auto pixel = ArrowLocator::ArrowPixel(belt, MainCamera());
        ASSERT_TRUE(pixel.has_value());
        Tap(*pixel);
    }
};

TEST_F(GameSceneTest, TheSceneHoldsTheCameraAnchorsTablesServicesAndWaitingSlots) {
    // An empty level puts no trays or belts under the anchors, which is why both child counts
    // below must be 0.
    Load(Repeated(LevelData{}));
    SortwellGameManager& manager = Manager();

    Engine::Camera* camera = Engine::Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().tag, "PrimaryCamera");
    EXPECT_EQ(manager._camera.Get(), camera);

    ASSERT_TRUE(manager.trayLineParent && manager.conveyorBeltParent);
    EXPECT_NE(manager.trayLineParent.Get(), manager.conveyorBeltParent.Get());
    EXPECT_EQ(manager.trayLineParent->ChildCount(), 0) << "the anchors hold the board and nothing else";
    EXPECT_EQ(manager.conveyorBeltParent->ChildCount(), 0);
    EXPECT_TRUE(manager.levelsDatabase);
    EXPECT_TRUE(manager.trayLineTemplate);
    EXPECT_TRUE(manager.cupTemplate);
    // The tray and belt tables need exactly one entry per kind, so adding a kind without its
    // template fails here. The cup tables only have a lower bound and may grow.
    ASSERT_EQ(manager.trayTemplates.size(), size_t(TrayKindCount));
    ASSERT_EQ(manager.conveyorBeltTemplates.size(), size_t(ConveyorBeltKindCount));
    ASSERT_GE(manager.cupTemplates.size(), 7u);
    ASSERT_GE(manager.cupMaterials.size(), 7u);
    for (const auto& t : manager.trayTemplates) EXPECT_TRUE(t);
    for (const auto& t : manager.conveyorBeltTemplates) EXPECT_TRUE(t);
    for (const auto& t : manager.cupTemplates) EXPECT_TRUE(t);
    for (const auto& m : manager.cupMaterials) EXPECT_TRUE(m);
    EXPECT_TRUE(manager.effectCombo1 && manager.effectCombo2);
    EXPECT_NE(manager.effectCombo1.Get(), manager.effectCombo2.Get());

    // The losing level depends on the number of slots: its fourth press has to find them all taken
    // by other colours.
    ASSERT_GE(manager.waitingSlots.size(), 3u);
    for (const auto& slot : manager.waitingSlots) {
        ASSERT_TRUE(slot);
        EXPECT_GE(slot->slotPositions.size(), 4u);
        // The anchors are for the board that a level builds, so the slots, which are part of the
        // scene itself, must hang outside both.
        EXPECT_FALSE(slot->GetGameObject().IsDescendantOf(*manager.trayLineParent));
        EXPECT_FALSE(slot->GetGameObject().IsDescendantOf(*manager.conveyorBeltParent));
    }
    EXPECT_EQ(manager.waitingSlotList.size(), manager.waitingSlots.size());

    ASSERT_TRUE(Vibration_Manager::instance);
    ASSERT_TRUE(UIManager::instance);
    // Without this check an empty list would let the loop below pass without looking at anything.
    ASSERT_FALSE(UIManager::instance->effectCompletes.empty());
    for (const auto& effect : UIManager::instance->effectCompletes) EXPECT_TRUE(effect);
}

TEST_F(GameSceneTest, TheSoundTableCarriesEveryNameTheGameAsksForAndOneLoopingMusic) {
    Load(Repeated(LevelData{}));
    ASSERT_TRUE(Audio_Manager::instance);
    const Audio_Manager& audio = *Audio_Manager::instance;
    // Sounds are found by exact name, so a renamed table entry fails here under the name that is
    // missing.
    const std::vector<std::string> asked{"Click", "Fly", "Jump", "Done", "Combo1", "Combo2", "Popup",
                                         "Level_Complete", "Game_Over"};
    for (const std::string& name : asked) {
        SCOPED_TRACE(name);
        auto it = std::find_if(audio.sounds.begin(), audio.sounds.end(), [&](auto& s) { return s && s->name == name; });
        // Stops the test before the iterator is used, since end() must not be dereferenced.
        ASSERT_NE(it, audio.sounds.end());
        EXPECT_EQ((*it)->audioType, AudioType::Sound);
        ASSERT_TRUE((*it)->Clip);
        EXPECT_GT((*it)->Clip->LengthSeconds(), 0.02f);
        EXPECT_LT((*it)->Clip->LengthSeconds(), 2.0f) << "effects are short";
        EXPECT_TRUE((*it)->Source) << "the manager gave it a source";
        // Audible: the synthesised clip is not silence.
        const auto& samples = (*it)->Clip->Samples();
        EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.05f);
    }
    // Gathers every music entry instead of stopping at the first, so a second track fails the
    // count as surely as a missing one.
    std::vector<const Sound*> music;
    for (const auto& s : audio.sounds)
        if (s && s->audioType == AudioType::Music) music.push_back(s.get());
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0]->loop);
    ASSERT_TRUE(music[0]->Clip);
    EXPECT_GT(music[0]->Clip->LengthSeconds(), 4.0f);
}

TEST_F(GameSceneTest, EveryScreenIsACanvasGroupUnderTheCanvasWithItsButtonsAndLabels) {
    Load(Repeated(LevelData{}));
    UIManager& ui = *UIManager::instance;
    const std::vector<std::pair<std::string, Engine::Ref<Engine::CanvasGroup>>> groups{
        {"MENU", ui.MENU},         {"GAME", ui.GAME},         {"LEVELCOMPLETE", ui.LEVELCOMPLETE},
        {"GAMEOVER", ui.GAMEOVER}, {"SETTINGS", ui.SETTINGS}, {"TUTORIAL", ui.TUTORIAL},
        {"LOADING", ui.LOADING}};
    // A set drops duplicates: if two fields were wired to the same group, it would hold 6 entries
    // instead of 7.
    std::set<const Engine::CanvasGroup*> distinct;
    for (const auto& [name, group] : groups) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(group);
        distinct.insert(group.Get());
        EXPECT_NE(Engine::Canvas::RootCanvasOf(group->GetGameObject()), nullptr);
    }
    EXPECT_EQ(distinct.size(), 7u);
    // The order of the list matters as well as its length, so its first and last entries are
    // pinned to MENU and LOADING.
    ASSERT_EQ(ui.canvases.size(), 7u);
    EXPECT_EQ(ui.canvases[0], ui.MENU);
    EXPECT_EQ(ui.canvases[6], ui.LOADING);

    // Each button is paired with the screen it must sit under. A button under the wrong group
    // would appear and disappear with the wrong screen.
    const std::vector<std::pair<std::string, Engine::Ref<Engine::CanvasGroup>>> buttons{
        {"PlayButton", ui.MENU},           {"MenuSettingsButton", ui.MENU},    {"SettingsButton", ui.GAME},
        {"NextLevelButton", ui.LEVELCOMPLETE}, {"RetryButton", ui.GAMEOVER}, {"CloseSettingsButton", ui.SETTINGS},
        {"CloseTutorialButton", ui.TUTORIAL}};
    for (const auto& [name, group] : buttons) {
        SCOPED_TRACE(name);
        Engine::Button& button = ButtonNamed(name);
        EXPECT_TRUE(button.GetGameObject().IsDescendantOf(group->GetGameObject()));
        // A button with no listener would still take the tap but do nothing.
        EXPECT_TRUE(button.onClick.HasListeners());
    }
    ASSERT_TRUE(ui.levelText && ui.menuCoinsText && ui.gameCoinsText && ui.levelCompleteCoinsText && ui.progressBar);
    EXPECT_EQ(ui.levelText->GetGameObject().name, "LevelText");
    EXPECT_TRUE(ui.levelText->GetGameObject().IsDescendantOf(ui.GAME->GetGameObject()));
    // The label counts from one while the level index counts from zero: index 0 reads "Level 1",
    // and index 1 reads "Level 2" in the next-level test.
    EXPECT_EQ(ui.levelText->text, "Level 1");
    EXPECT_EQ(ui.menuCoinsText->text, "10") << "a new player's balance on every label";
    EXPECT_EQ(ui.gameCoinsText->text, "10");
    EXPECT_EQ(ui.levelCompleteCoinsText->text, "10");
}

TEST_F(GameSceneTest, TheButtonsDriveTheScreensThroughRealTaps) {
    // A later launch opens on the menu.
    world->Service<Engine::StoreService>();
    // Must be stored before Load, because it decides which screen the scene opens on. The tests
    // that leave it out start in TUTORIAL.
    UISystems::PlayerPrefsManager::SetInt("First", 1);
    Load(Repeated(OnePressLevel()));
    ASSERT_EQ(UIManager::gameState, GameState::MENU);
    UIManager& ui = *UIManager::instance;

    // Settings can be opened from two screens and must return to the one it came from: MENU in
    // this round, GAME in the later one.
    TapButton("MenuSettingsButton");
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS);
    TapButton("CloseSettingsButton");
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    TapButton("PlayButton");
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL) << "the first level's lesson, held while the menu was up";
    TapButton("CloseTutorialButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    TapButton("SettingsButton");
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS);
    TapButton("CloseSettingsButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    // gameState changes at the tap, but the groups still have to finish fading before their alpha
    // passes the checks below.
    world->RunFor(1.0);
    EXPECT_TRUE(IsShown(ui.GAME));
    EXPECT_TRUE(IsHidden(ui.SETTINGS));
    EXPECT_TRUE(IsHidden(ui.MENU));

    // In the game, the overlay leaves the board to the pointer: the arrow takes the tap.
    ConveyorBelt& belt = *Manager().conveyorBelts.at(0);
    PressArrow(belt);
    world->RunFor(1.0);
    EXPECT_EQ(belt.GetTotalCups(), 0);
}

TEST_F(GameSceneTest, AWonLevelLeadsThroughTheNextLevelButtonToTheNextLevelOnAFreshScene) {
    Load(Repeated(OnePressLevel()));
    DismissTutorial();
    // Kept to tell a reload from a reset: once the old scene is gone this reference tests false,
    // while SortwellGameManager::instance points to a new manager.
    Engine::Ref<SortwellGameManager> first = &Manager();
    PressArrow(*Manager().conveyorBelts.at(0));
    world->RunFor(3.0);
    ASSERT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_TRUE(IsShown(UIManager::instance->LEVELCOMPLETE));
    // The next level's index is already stored when the win screen shows, before the button is
    // tapped.
    EXPECT_EQ(UISystems::PlayerPrefsManager::GetLevel(), 1);

    TapButton("NextLevelButton");
    world->RunFor(1.0);
    ASSERT_TRUE(SortwellGameManager::instance);
    EXPECT_FALSE(first) << "the scene was reloaded";
    EXPECT_EQ(Manager().currentLevelIndex, 1);
    // Repeated supplies the same one-belt level for index 1 too, so a single belt means the new
    // board was built once and nothing was left over.
    EXPECT_EQ(Manager().conveyorBelts.size(), 1u);
    // Level index 1 asks for its tutorial step; the reloaded scene came up showing the game.
    UIManager& ui = *UIManager::instance;
    EXPECT_EQ(ui.levelText->text, "Level 2");
    EXPECT_TRUE(UIManager::gameState == GameState::GAME || UIManager::gameState == GameState::TUTORIAL);
    EXPECT_TRUE(IsHidden(ui.LEVELCOMPLETE));
    EXPECT_TRUE(IsHidden(ui.MENU));
}

TEST_F(GameSceneTest, ALostLevelIsPlayedAgainThroughTheRetryButton) {
    Load(Repeated(LosingLevel()));
    DismissTutorial();
    ConveyorBelt& belt = *Manager().conveyorBelts.at(0);
    // Stops as soon as the game leaves GAME, because a press on the arrow would mean nothing on
    // another screen. Four presses are the most this level needs.
    for (int press = 0; press < 4 && UIManager::gameState == GameState::GAME; ++press) {
        PressArrow(belt);
        world->RunFor(1.0);
    }
    world->RunFor(2.0);
    ASSERT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_TRUE(IsShown(UIManager::instance->GAMEOVER));

    TapButton("RetryButton");
    // Much shorter than the other waits: after a retry the game screen has to be up almost at
    // once.
    world->RunFor(0.2);
    // A retry goes straight to GAME. The tutorial that opened this level the first time is not
    // shown again.
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_EQ(Manager().currentLevelIndex, 0);
    ASSERT_EQ(Manager().conveyorBelts.size(), 1u);
    EXPECT_EQ(Manager().conveyorBelts[0]->GetTotalCups(), 7);
    EXPECT_TRUE(IsShown(UIManager::instance->GAME));
    EXPECT_TRUE(IsHidden(UIManager::instance->GAMEOVER));
}

// What the layout notes promise a level designer: on a 3:4 tablet, a 9:16 phone and a tall
// 9:20 phone, the whole belt area (two layers high), the first three trays of three lines and
// every waiting place are on screen and clear of the top bar.
TEST_F(GameSceneTest, TheCameraShowsTheWholeLevelUnderTheTopBarOnEveryScreenShape) {
    for (const auto& screen : {std::pair{768, 1024}, std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        // The lambda below reads width, and before C++20 a lambda cannot capture a structured
        // binding, so the pair is unpacked into plain ints.
        const int width = screen.first;
        const int height = screen.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The framework has already run SetUp once for this test, so each screen shape ends that
        // round first and then starts over with a new world.
        TearDown();
        SetUp();
        world = std::make_unique<Engine::World>();
        LevelData level;
        for (int i = 0; i < 3; ++i)
            level.trayLines.push_back(Line({{TypeTray::Slot8, TypeColor::Red, false},
                                            {TypeTray::Slot8, TypeColor::Blue, false},
                                            {TypeTray::Slot8, TypeColor::Green, false}}));
        // Belts reaching the corners of the belt area and its top edge.
        level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {-3.8f, 0, -10.6f}, {TypeColor::Red}));
        level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {3.8f, 0, -10.6f}, {TypeColor::Blue}));
        level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0.0f, 0, -5.1f}, {TypeColor::Green}));
        Load(Repeated(level), width, height);
        const Engine::Camera& camera = MainCamera();
        // Pixel y grows upwards, so the bar's lower edge is min.y and a point clear of the bar has
        // a smaller y.
        const float barBottom = UIManager::instance->progressBar->GetGameObject()
                                    .GetComponent<Engine::RectTransform>()->ScreenRect().min.y;
        auto expectOnBoard = [&](glm::vec3 point, const std::string& what) {
            const glm::vec3 pixel = camera.WorldToPixel(point);
            EXPECT_GT(pixel.x, 0.0f) << what;
            EXPECT_LT(pixel.x, float(width)) << what;
            EXPECT_GT(pixel.y, 0.0f) << what;
            EXPECT_LT(pixel.y, barBottom) << what;
        };
        for (float x : {-4.2f, 4.2f})
            for (float z : {-11.0f, -0.5f})
                expectOnBoard({x, 0.0f, z}, "belt area corner");
        for (const auto& line : Manager().traysCtrs)
            for (int t = 0; t < 3; ++t) {
                const glm::vec3 centre = line->positions[size_t(t)]->Position();
                // Half the base size leads from a tray's centre to its edges. With the signs -1
                // and 1 on x and z this gives all four corners; a check of the centre alone would
                // miss a tray cut off at the screen's side.
                const glm::vec3 half = TrayTemplates::BaseSize(TypeTray::Slot8) * 0.5f;
                for (float sx : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                        expectOnBoard(centre + glm::vec3(sx * half.x, 0.0f, sz * half.z), "tray corner");
            }
        for (const auto& slot : Manager().waitingSlots)
            for (const auto& place : slot->slotPositions) expectOnBoard(place->Position(), "waiting place");
    }
}

// The level-complete confetti is drawn under the interface, so it must fly where the card and
// its ribbon are not: every burst starts on screen and clear of them, on every screen shape.
TEST_F(GameSceneTest, TheConfettiStartsOnScreenClearOfTheLevelCompleteCard) {
    for (const auto& screen : {std::pair{768, 1024}, std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        const int width = screen.first;
        const int height = screen.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        SetUp();
        world = std::make_unique<Engine::World>();
        Load(Repeated(OnePressLevel()), width, height);
        UIManager& ui = *UIManager::instance;
        // The covers are picked by object name, so renaming the card or its faces empties this
        // list, and the size check below then fails instead of letting the confetti pass untested.
        std::vector<Engine::UiRect> covers;
        for (Engine::RectTransform* rect :
             ui.LEVELCOMPLETE->GetGameObject().GetComponentsInChildren<Engine::RectTransform>(true))
            if (rect->GetGameObject().name == "Card" || rect->GetGameObject().name == "Face")
                covers.push_back(rect->ScreenRect());
        ASSERT_GE(covers.size(), 2u) << "the card, the ribbon's face and the faces on the card";
        ASSERT_FALSE(ui.effectCompletes.empty());
        for (const auto& effect : ui.effectCompletes) {
            ASSERT_TRUE(effect);
            SCOPED_TRACE(effect->GetGameObject().name);
            EXPECT_GE(effect->startSize, 0.3f) << "big enough to read as confetti";
            const glm::vec3 pixel = MainCamera().WorldToPixel(effect->GetGameObject().Position());
            EXPECT_GT(pixel.x, 0.0f);
            EXPECT_LT(pixel.x, float(width));
            EXPECT_GT(pixel.y, 0.0f);
            // The limit is the full screen height, not the top bar as in the camera test, since
            // confetti may start beside or above the card.
            EXPECT_LT(pixel.y, float(height));
            for (const Engine::UiRect& cover : covers) EXPECT_FALSE(cover.Contains({pixel.x, pixel.y}));
        }
    }
}

} // namespace
