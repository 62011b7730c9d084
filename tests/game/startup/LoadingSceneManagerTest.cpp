/*
 * Runs the loading screen against a simulated scene load of chosen length and follows the bar, the
 * fade and the moment the target scene becomes active. Make sets the load time, registers the
 * target scene and builds the screen; the tests then step frame by frame. With a bar, the loader
 * goes to half, fills the rest once the load is ready, pauses and activates the scene, after which
 * the screen fades over it. Further tests cover a screen without a bar and targets that are empty
 * or unknown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/startup/LoadingSceneManager.h"

using Sortwell::LoadingSceneManager;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A loading scene as the game authors it: the loader on a canvas with a backdrop, one icon,
// the caption, a group that hides at activation and a bar; and a target scene that leaves one
// object behind when it comes in.
class LoadingSceneManagerTest : public ::testing::Test {
protected:
    // The tests name the fields they change, and designated initializers must keep the order in
    // which the fields are declared here.
    struct Options {
        std::string target = "Game";
        bool withBar = true;
        float loadSeconds = 0.5f;
    };

    void Make(Options options) {
        // The load time and the target scene are set up before the loader exists, so they are in
        // place whenever it starts its load.
        scenes().simulatedLoadSeconds = options.loadSeconds;
        scenes().RegisterScene("Game", [](Engine::World& w) { w.CreateObject("GameRoot"); });
        world.Build([&] {
            Engine::GameObject& root = world.CreateObject("LoadingCanvas");
            root.AddComponent<Engine::Canvas>();
            loader = &root.AddComponent<LoadingSceneManager>();
            // The loader's fields are filled inside the same build that creates it, so it wakes
            // with its target and its parts already set.
            loader->targetScene = options.target;
            background = &Child(root, "Background").AddComponent<Engine::Image>();
            icon = &Child(root, "Icon").AddComponent<Engine::Image>();
            caption = &Child(root, "Caption").AddComponent<Engine::Text>();
            group = &Child(root, "Spinner");
            loader->backgroundImage = background;
            loader->iconImages = {icon};
            loader->textLoading = caption;
            loader->loadingObject = group;
            if (options.withBar) {
                Engine::GameObject& barObject = Child(root, "Bar");
                barObject.SetActive(false);
                bar = &barObject.AddComponent<Engine::Slider>();
                loader->progressBar = bar;
            }
        });
    }
    Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& object = world.CreateObject(name, &parent);
        object.AddComponent<Engine::RectTransform>();
        return object;
    }
    Engine::SceneManager& scenes() { return world.Service<Engine::SceneManager>(); }
    bool IsGameActive() { return scenes().ActiveSceneName() == "Game"; }
    double Now() const { return world.GetTime().GameTime(); }

    Engine::World world;
    LoadingSceneManager* loader = nullptr;
    Engine::Image* background = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Text* caption = nullptr;
    Engine::GameObject* group = nullptr;
    Engine::Slider* bar = nullptr;
};

TEST_F(LoadingSceneManagerTest, ASlowLoadHoldsTheBarAtHalfThenFillsItAndActivatesAfterAPause) {
    Make({.loadSeconds = 3.0f});
    std::optional<double> loadedAt;
    float highestBeforeActivation = 0.0f;
    // The 10 s limit turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    while (!IsGameActive() && Now() < 10.0) {
        world.Step(Frame);
        // A progress of 0.9 counts as loaded, because the operation is still waiting for its
        // activation then; the time of the first such frame is kept.
        if (!loadedAt && loader->Operation() && loader->Operation()->Progress() >= 0.9f) loadedAt = Now();
        if (!IsGameActive()) highestBeforeActivation = std::max(highestBeforeActivation, bar->Value());
        // The bar is half of the screen's promise: it never runs ahead of a slow load.
        if (!loadedAt) {
            EXPECT_LE(bar->Value(), 0.5f + 1e-5f);
        }
    }
    ASSERT_TRUE(IsGameActive());
    ASSERT_TRUE(loadedAt);
    EXPECT_NEAR(*loadedAt, 3.0, 0.05);
    EXPECT_LE(highestBeforeActivation, 1.0f);
    EXPECT_GT(highestBeforeActivation, 0.45f);
    // The tolerance of 2.5 frames, about 0.042 s, covers the steps at which the load, the end of
    // the pause and the activation are noticed.
    EXPECT_NEAR(Now() - *loadedAt, 0.3, 2.5 * Frame) << "activated 0.3 s after the load was ready";
    EXPECT_EQ(bar->Value(), 1.0f);
}

TEST_F(LoadingSceneManagerTest, AQuickLoadCreepsToHalfPausesCreepsOnAndPausesAgain) {
    Make({.loadSeconds = 0.2f});
    std::vector<std::pair<double, float>> changes; // (time, new value) at every change of the bar
    // No bar value is negative, so the first value seen is recorded as a change.
    float last = -1.0f;
    while (!IsGameActive() && Now() < 10.0) {
        world.Step(Frame);
        if (bar->Value() != last && !IsGameActive()) {
            changes.push_back({Now(), bar->Value()});
            last = bar->Value();
        }
    }
    ASSERT_TRUE(IsGameActive());

    // Finds the first recorded change that reaches a value. The small margin is needed because the
    // bar adds up float steps and may land just under 0.5 or 0.95.
    auto firstAtLeast = [&](float value) {
        return std::find_if(changes.begin(), changes.end(), [&](auto& c) { return c.second >= value - 1e-4f; });
    };
    auto half = firstAtLeast(0.5f);
    auto nearlyFull = firstAtLeast(0.95f);
    ASSERT_NE(half, changes.end());
    ASSERT_NE(nearlyFull, changes.end());
    // From 0.5 to 0.95 in single steps of 0.005: 90 of them, one frame or more apart.
    const auto steps = std::distance(half, nearlyFull);
    EXPECT_EQ(steps, 90);
    for (auto it = std::next(half); it <= nearlyFull; ++it) {
        EXPECT_NEAR(it->second - std::prev(it)->second, 0.005f, 1e-4f);
        // The times are those of the frames, so steps due every 0.01 s show up one per frame,
        // about 0.0167 s apart.
        EXPECT_GE(it->first - std::prev(it)->first, 0.01 - 1e-6);
    }
    // The change right after half comes only when the pause is over, so the gap between the two is
    // the 0.5 s pause itself.
    EXPECT_NEAR(std::next(half)->first - half->first, 0.5, 1.5 * Frame) << "pause at half way";
    EXPECT_NEAR(Now() - nearlyFull->first, 0.3, 2.5 * Frame) << "pause before activation";
    // The pauses of 0.5 and 0.3 s and the other 89 steps, at one frame each about 1.48 s, already
    // make some 2.28 s, before counting the creep up to half.
    EXPECT_GE(Now(), 2.0) << "a quick load still shows the screen for a while";
}

TEST_F(LoadingSceneManagerTest, TheFinishRevealsTheSceneAndFadesTheScreenWhichStaysOverIt) {
    Make({.loadSeconds = 3.0f});
    // 3.25 s lies between the end of the 3 s load and the activation about 0.3 s later, so the
    // screen is seen finished but still fully opaque.
    world.RunFor(3.25);
    ASSERT_FALSE(IsGameActive());
    EXPECT_TRUE(group->IsActiveSelf());
    EXPECT_EQ(background->color.a, 1.0f);

    while (!IsGameActive()) world.Step(Frame);
    EXPECT_FALSE(group->IsActiveSelf()) << "the group hides as the scene comes in";
    world.RunFor(0.5);
    // The list type is spelled out because the pointers are to different classes, images and a
    // text, and a plain braced list of them would not compile.
    for (const Engine::Graphic* graphic : std::initializer_list<const Engine::Graphic*>{background, icon, caption}) {
        EXPECT_GT(graphic->color.a, 0.2f);
        EXPECT_LT(graphic->color.a, 0.8f);
    }
    // Together with the 0.5 s before, this makes 1.1 s since the activation. The graphics were
    // partly faded at 0.5 s and must have reached exactly 0 by now.
    world.RunFor(0.6);
    for (const Engine::Graphic* graphic : std::initializer_list<const Engine::Graphic*>{background, icon, caption})
        EXPECT_EQ(graphic->color.a, 0.0f);

    // The screen came through the scene change, and the new scene's objects are in place.
    EXPECT_FALSE(loader->GetGameObject().IsDestroyRequested());
    EXPECT_TRUE(loader->GetGameObject().IsPersistent());
    EXPECT_NE(world.Find("GameRoot"), nullptr);
}

TEST_F(LoadingSceneManagerTest, WithoutABarTheSceneComesInAfterAShortPause) {
    // The load of 0.1 s is shorter than the 0.3 s pause, so the pause decides when the scene comes
    // in.
    Make({.withBar = false, .loadSeconds = 0.1f});
    while (!IsGameActive() && Now() < 5.0) world.Step(Frame);
    ASSERT_TRUE(IsGameActive());
    // One frame to start, the 0.3 s pause, and the activation at the end of that frame.
    EXPECT_NEAR(Now(), 0.3 + Frame, 2.5 * Frame);
}

TEST_F(LoadingSceneManagerTest, AnEmptyTargetIsReportedAndTheLoadingScreenStays) {
    // The capture exists before the screen is built, so a message written while the loader wakes
    // is caught too.
    Engine::LogCapture log;
    Make({.target = ""});
    world.RunFor(4.0);
    // Exactly one message in 4 s of frames shows that the empty target is reported once and not
    // retried on every frame.
    EXPECT_EQ(log.Count("Target scene name is empty or null!"), 1);
    EXPECT_FALSE(scenes().IsLoadPending());
    EXPECT_EQ(scenes().ActiveSceneName(), "");
    EXPECT_EQ(background->color.a, 1.0f);
}

TEST_F(LoadingSceneManagerTest, AnUnknownTargetLeavesTheLoadingScreenUp) {
    Engine::LogCapture log;
    Make({.target = "Nowhere"});
    // A quick load with a known target is over in well under 4 s, so a screen still up after that
    // time is not just a slow one.
    world.RunFor(4.0);
    EXPECT_GE(log.Count("Nowhere"), 1) << "the scene manager names the missing scene";
    EXPECT_TRUE(group->IsActiveSelf());
    EXPECT_EQ(background->color.a, 1.0f);
    EXPECT_LT(bar->Value(), 1.0f);
}

} // namespace
