/*
 * Drives the loading scene and the game scene behind it through a simulated world and checks what
 * the player sees and can press during the hand-over. SetUp() registers both scenes and loads the
 * first one; each test then steps the world to the point it needs and reads the loading canvas,
 * the interface state or the belt. The global holder and the managers are reached through static
 * instances, so the holder is reset before and after a test. Waits are measured in the world's
 * game time, which moves on only when the world is stepped.
 */
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "content/LoadingScene.h"
#include "content/SoundTable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/services/PublisherService.h"
#include "engine/store/StoreService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/startup/Global.h"
#include "game/startup/LoadingSceneManager.h"
#include "game/state/PlayerPrefsManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;

namespace {

// Tap() takes two of these steps, so one tap moves the game on by about 0.033 s.
constexpr float Frame = 1.0f / 60.0f;

// One red tray and one belt of three red cups: a single press on the arrow can send them all, so
// GetTotalCups() dropping from 3 to 0 shows that a press arrived.
LevelData OnePressLevel() {
    LevelData level;
    level.trayLines.push_back(Line({{TypeTray::Slot3, TypeColor::Red, false}}));
    level.conveyorBelts.push_back(
        Belt(TypeConveyorBelt::ConveyorBelt1, {0, 0, -6}, {TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    return level;
}

// The game as it starts: the loading scene first, the game scene behind it.
class LoadingSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ResetHolder();
        world->SetScreenSize(540, 960);
        // Counts starts rather than playing: music that began again would still satisfy
        // IsMusicPlaying(), but it would raise this count. The handler is added before a scene is
        // loaded, so early starts are counted too.
        world->Service<Engine::AudioSystem>().onPlay.Add([this](const Engine::AudioClip& clip, bool) {
            if (clip.name == SoundTable::MusicName) ++musicStarts;
        });
        GameScene::Register(*world, Repeated(OnePressLevel()));
        LoadingScene::Register(*world);
        scenes().LoadScene(LoadingScene::Name);
    }
    // The holder is cleared after the base teardown, so whatever runs during that teardown cannot
    // leave it set for the next test.
    void TearDown() override {
        SceneTest::TearDown();
        ResetHolder();
    }
    // Both statics outlive a world. Left set, they would make the next test begin as if a holder
    // already existed.
    static void ResetHolder() {
        Global::instance = nullptr;
        Global::IsInitialized = false;
    }
    Engine::SceneManager& scenes() { return world->Service<Engine::SceneManager>(); }
    double Now() const { return world->GetTime().GameTime(); }
    // Gives up at ten seconds of game time, so a loader that never switches scenes fails the test
    // instead of hanging it. The ASSERT returns from this helper alone; the calling test still
    // runs on after a failure.
    void RunUntilGame() {
        while (scenes().ActiveSceneName() != GameScene::Name && Now() < 10.0) world->Step(Frame);
        ASSERT_EQ(scenes().ActiveSceneName(), GameScene::Name);
    }
    // Judges by the first sound of type Music and looks at no later one. A missing manager or
    // source counts as silence.
    bool IsMusicPlaying() const {
        const Audio_Manager* audio = Audio_Manager::instance.Get();
        if (!audio) return false;
        for (const auto& sound : audio->sounds)
            if (sound && sound->audioType == AudioType::Music) return sound->Source && sound->Source->IsPlaying();
        return false;
    }
    // Press and release are fed in separate frames, so the game gets a step with the pointer down
    // before it sees it go up.
    void Tap(glm::vec2 pixel) {
        world->Service<Engine::Input>().FeedPointerDown(pixel);
        world->Step(Frame);
        world->Service<Engine::Input>().FeedPointerUp(pixel);
        world->Step(Frame);
    }

    int musicStarts = 0;
};

TEST_F(LoadingSceneTest, TheLoadingScreenShowsItsBarThenRevealsTheGameAndFadesAway) {
    // Four frames are about 0.067 s, far short of the two seconds the screen must stay up, so the
    // game scene cannot be active yet.
    world->RunFrames(4);
    ASSERT_EQ(scenes().ActiveSceneName(), LoadingScene::Name);
    ASSERT_TRUE(Global::instance);
    EXPECT_TRUE(Global::instance->GetGameObject().IsPersistent());
    EXPECT_TRUE(world->Service<Engine::PublisherService>().IsInitialized());

    // This pointer is used again after the scene change, which works because the canvas outlives
    // its scene; the checks at the end of the test confirm that.
    LoadingSceneManager* loader = world->Find("LoadingCanvas")->GetComponent<LoadingSceneManager>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->targetScene, GameScene::Name);
    ASSERT_TRUE(loader->progressBar && loader->backgroundImage && loader->textLoading && loader->loadingObject);
    EXPECT_FALSE(loader->iconImages.empty());
    EXPECT_TRUE(loader->progressBar->GetGameObject().IsActiveInHierarchy()) << "the bar shows once the load runs";
    EXPECT_EQ(loader->backgroundImage->EffectiveColor().a, 1.0f);
    EXPECT_EQ(loader->textLoading->text, "Loading...");

    RunUntilGame();
    EXPECT_GE(Now(), 2.0) << "the screen stays up for its shortest time";
    // Read right at the hand-over: the loading object is switched off at once, whereas the
    // background, text and icons have yet to fade and are checked by their alpha later.
    EXPECT_EQ(loader->progressBar->Value(), 1.0f);
    EXPECT_FALSE(loader->loadingObject->IsActiveSelf());

    // The alphas are compared with exactly zero, so the fade has to land on its final value and
    // not merely come near it.
    world->RunFor(1.2);
    EXPECT_EQ(loader->backgroundImage->color.a, 0.0f);
    EXPECT_EQ(loader->textLoading->color.a, 0.0f);
    for (const auto& icon : loader->iconImages) EXPECT_EQ(icon->color.a, 0.0f);
    // Still there, see-through, over the game.
    EXPECT_FALSE(loader->GetGameObject().IsDestroyRequested());
    ASSERT_TRUE(UIManager::instance);
    ASSERT_TRUE(SortwellGameManager::instance);
}

// The canvas stays in the world after its fade and could catch pointers with nothing to be seen.
// The test therefore takes the route of a first session: close the hint, then press the belt's
// arrow.
TEST_F(LoadingSceneTest, TheFadedScreenLeavesTheBoardAndButtonsToThePlayer) {
    RunUntilGame();
    world->RunFor(2.0);
    // A first launch goes straight into level 1, which opens with its tutorial hint.
    ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
    Engine::GameObject* close = world->Find("CloseTutorialButton");
    ASSERT_NE(close, nullptr);
    Tap(close->GetComponent<Engine::RectTransform>()->ScreenCenter());
    world->RunFrames(2);
    ASSERT_EQ(UIManager::gameState, GameState::GAME);

    ConveyorBelt& belt = *Manager().conveyorBelts.at(0);
    auto pixel = ArrowLocator::ArrowPixel(belt, MainCamera());
    ASSERT_TRUE(pixel);
    Engine::GameObject& loading = *world->Find("LoadingCanvas");
    // Looks at the whole list of hits before tapping, so a failure names the element in the way
    // instead of just showing that the cups stayed on the belt.
    for (Engine::GameObject* hit : world->Service<Engine::EventSystem>().RaycastAll(*pixel))
        EXPECT_FALSE(hit->IsDescendantOf(loading)) << hit->name << " of the loading screen takes the pointer";
    Tap(*pixel);
    world->RunFor(1.0);
    EXPECT_EQ(belt.GetTotalCups(), 0) << "the press reached the board";
}

// What a player taps while the loading screen can still be seen is the loading screen: the
// board and the buttons coming in under it are not pressed unseen.
TEST_F(LoadingSceneTest, TapsWhileTheScreenFadesOutReachNothingUnderIt) {
    RunUntilGame();
    // RunUntilGame() stops as soon as the game scene is active; one more frame passes before its
    // belt and interface are read.
    world->Step(Frame);
    LoadingSceneManager& loader = *world->Find("LoadingCanvas")->GetComponent<LoadingSceneManager>();
    ConveyorBelt& belt = *Manager().conveyorBelts.at(0);
    int taps = 0;
    // A round takes two frames for the tap and 0.1 s of waiting, about 0.133 s. A fifth tap thus
    // needs the background to be visible still after some 0.53 s. The time limit ends the loop if
    // the fade stalls.
    while (loader.backgroundImage->color.a > 0.0f && Now() < 10.0) {
        auto pixel = ArrowLocator::ArrowPixel(belt, MainCamera());
        ASSERT_TRUE(pixel);
        Tap(*pixel);
        ++taps;
        world->RunFor(0.1);
    }
    // Without a minimum, a fade that ended at once would pass with hardly a tap made.
    EXPECT_GE(taps, 5);
    // Leaves time for a press that did get through to show as cups leaving the belt.
    world->RunFor(0.7);
    EXPECT_EQ(belt.GetTotalCups(), 3) << "a tap under the loading screen moved the belt";
    // The first level's card came up under the fading screen and is still there to read.
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
}

// A returning player: the menu comes in under the loading screen. Its sky is whole from its
// first frame, so no board shows through while the menu grows in, and Play takes no press until
// the loading screen has gone.
TEST_F(LoadingSceneTest, TheMenuComesInWholeAndTakesNoPressUnderTheLoadingScreen) {
    // Asking for the service makes it exist in this world before the flag is written. With First
    // set to 1 the interface opens on the menu instead of going straight into level 1.
    world->Service<Engine::StoreService>();
    PlayerPrefsManager::SetInt("First", 1);
    RunUntilGame();
    world->Step(Frame);
    ASSERT_EQ(UIManager::gameState, GameState::MENU);
    LoadingSceneManager& loader = *world->Find("LoadingCanvas")->GetComponent<LoadingSceneManager>();
    Engine::GameObject& underlay = *world->Find("MenuUnderlay");
    Engine::GameObject& play = *world->Find("PlayButton");
    // The contents must still be faint here, otherwise the loop below would not show that the
    // underlay stays whole while they grow in.
    EXPECT_LT(UIManager::instance->MENU->alpha, 0.5f) << "the menu's contents grow in";
    while (loader.backgroundImage->color.a > 0.0f && Now() < 10.0) {
        EXPECT_EQ(Engine::CanvasGroup::AlphaFor(underlay), 1.0f) << "at " << Now() << " s the board shows through";
        Tap(play.GetComponent<Engine::RectTransform>()->ScreenCenter());
        ASSERT_EQ(UIManager::gameState, GameState::MENU) << "Play took a press under the loading screen at " << Now();
        world->RunFor(0.1);
    }
    // The same tap on the same button is refused inside the loop and accepted here, so the
    // difference lies in the loading screen being gone.
    world->Step(Frame);
    Tap(play.GetComponent<Engine::RectTransform>()->ScreenCenter());
    EXPECT_NE(UIManager::gameState, GameState::MENU) << "Play takes the press once the loading screen has gone";
    world->RunFor(0.7);
    EXPECT_EQ(Engine::CanvasGroup::AlphaFor(underlay), 0.0f) << "the sky goes with the menu";
}

TEST_F(LoadingSceneTest, TheMusicStartsWithTheGameAndPlaysOnThroughEveryReload) {
    RunUntilGame();
    world->RunFor(0.5);
    ASSERT_TRUE(Audio_Manager::instance);
    EXPECT_TRUE(Audio_Manager::instance->GetGameObject().IsDescendantOf(Global::instance->GetGameObject()))
        << "the live audio manager is the one under the holder";
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(musicStarts, 1);
    // Kept so that the holder can be compared by identity after the reloads; a replacement would
    // look the same through the static instance.
    Engine::Ref<Global> holder = Global::instance;

    // Two rounds, because the second reload starts from a scene that was itself reloaded and not
    // from the loading screen's hand-over.
    for (int reload = 0; reload < 2; ++reload) {
        UIManager::instance->NextLevelButtonCallback();
        world->RunFor(1.0);
        ASSERT_TRUE(SortwellGameManager::instance);
        EXPECT_EQ(Global::instance.Get(), holder.Get());
        EXPECT_TRUE(IsMusicPlaying());
    }
    EXPECT_EQ(musicStarts, 1) << "the music never started over";

    // The static instance can point at one holder at most, so a spare left by a reload shows up
    // only by counting. The count covers root objects, not their children.
    int holders = 0;
    for (Engine::GameObject* root : world->Roots())
        if (root->GetComponent<Global>()) ++holders;
    EXPECT_EQ(holders, 1);
}

} // namespace
