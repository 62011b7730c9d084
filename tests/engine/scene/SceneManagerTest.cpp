#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Notes its lifecycle into a journal as "label:Callback".
class Marker : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

protected:
    void Awake() override { Note("Awake"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

// Asks for a scene from its first Update, the way a button handler would mid-frame.
class Requester : public Component {
public:
    std::string target;
    bool IsDone = false;

protected:
    void Update() override {
        if (IsDone) return;
        IsDone = true;
        GetWorld().Service<SceneManager>().LoadScene(target);
    }
};

// Notes, every Update, which scene is active and whether the menu's root is still there.
class Watcher : public Component {
public:
    std::vector<std::string> seen;

protected:
    void Update() override {
        seen.push_back(GetWorld().Service<SceneManager>().ActiveSceneName() +
                       (GetWorld().Find("MenuRoot") ? "+root" : ""));
    }
};

// Asks for a scene as soon as it wakes (while its own scene is being activated).
class ChainLoader : public Component {
public:
    std::string target;

protected:
    void Awake() override { GetWorld().Service<SceneManager>().LoadScene(target); }
};

// A world with scenes "Menu" and "Game"; each builds one root named after the scene with a
// marker, and counts its builds.
struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    SceneManager& scenes = world.Service<SceneManager>();
    int menuBuilds = 0;
    int gameBuilds = 0;

    void SetUp() override {
        scenes.RegisterScene("Menu", [this](World& w) {
            ++menuBuilds;
            AddMarked(w, "MenuRoot", "menu");
        });
        scenes.RegisterScene("Game", [this](World& w) {
            ++gameBuilds;
            AddMarked(w, "GameRoot", "game");
        });
    }

    GameObject& AddMarked(World& w, const std::string& name, const std::string& label, GameObject* parent = nullptr) {
        auto& o = w.CreateObject(name, parent);
        auto& m = o.AddComponent<Marker>();
        m.journal = &journal;
        m.label = label;
        return o;
    }

    void Load(const std::string& name) {
        scenes.LoadScene(name);
        world.Step(Frame);
    }
};

} // namespace

TEST_F(SceneFixture, LoadSceneTakesEffectAtTheEndOfTheFrameAndAnnouncesIt) {
    std::vector<std::string> announced;
    scenes.onSceneLoaded.Add([&](const std::string& name) { announced.push_back(name); });

    scenes.LoadScene("Menu");
    EXPECT_EQ(scenes.ActiveSceneName(), "");
    EXPECT_TRUE(scenes.IsLoadPending());
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
    world.Step(Frame);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_FALSE(scenes.IsLoadPending());
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
    EXPECT_EQ(announced, (std::vector<std::string>{"Menu"}));

    // Requested mid-frame (from an Update): the rest of the frame still runs in the old scene.
    Ref<GameObject> menuRoot = world.Find("MenuRoot");
    menuRoot->AddComponent<Requester>().target = "Game";
    auto& watcherObject = world.CreateObject("watcher");
    watcherObject.MarkPersistent();
    auto& watcher = watcherObject.AddComponent<Watcher>(); // updates after Requester
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"Menu+root", "Game"}));
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(world.Find("GameRoot"), nullptr);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(announced, (std::vector<std::string>{"Menu", "Game"}));
    EXPECT_EQ(scenes.SceneNames(), (std::vector<std::string>{"Menu", "Game"}));
}

TEST_F(SceneFixture, OldSceneIsDestroyedBeforeTheNewOneWakesAndPersistentTreesSurvive) {
    Ref<GameObject> keeper;
    Ref<GameObject> keeperChild;
    Ref<GameObject> plain;
    scenes.RegisterScene("Loading", [&](World& w) {
        auto& k = AddMarked(w, "Keeper", "keeper");
        keeperChild = &AddMarked(w, "KeeperChild", "keeperChild", &k);
        keeperChild->MarkPersistent(); // marks the whole tree through its root
        keeper = &k;
        plain = &AddMarked(w, "Plain", "plain");
    });
    Load("Loading");
    journal.clear();

    Load("Game");
    EXPECT_FALSE(plain);
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(keeperChild);
    EXPECT_EQ(keeperChild->Parent(), keeper.Get());
    EXPECT_EQ(journal, (std::vector<std::string>{"plain:OnDestroy", "game:Awake"}));

    // Still there after further loads, including a reload.
    Load("Menu");
    Load("Menu");
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keeperChild);
    EXPECT_EQ(world.Roots().size(), 2u); // Keeper and MenuRoot
}

TEST_F(SceneFixture, ReloadingTheActiveSceneByItsNameRebuildsIt) {
    Load("Game");
    Ref<GameObject> first = world.Find("GameRoot");
    journal.clear();

    Load(scenes.ActiveSceneName());
    EXPECT_FALSE(first);
    GameObject* second = world.Find("GameRoot");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gameBuilds, 2);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(journal, (std::vector<std::string>{"game:OnDestroy", "game:Awake"}));
}

TEST_F(SceneFixture, UnknownSceneIsReportedAndChangesNothing) {
    Load("Menu");
    Ref<GameObject> menuRoot = world.Find("MenuRoot");
    LogCapture log;

    scenes.LoadScene("Levle");
    world.RunFrames(2);
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("'Levle'"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("Menu, Game"), std::string::npos) << line.text;
    EXPECT_TRUE(menuRoot);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_EQ(menuBuilds, 1);

    // A pending load is not disturbed by a bad request after it.
    scenes.LoadScene("Game");
    scenes.LoadScene("");
    world.Step(Frame);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");

    // The background variant hands back an operation that has failed and never completes.
    log.Clear();
    auto op = scenes.LoadSceneAsync("Nowhere");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->HasFailed());
    EXPECT_EQ(log.Count("'Nowhere'"), 1);
    world.RunFor(1.0);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_FALSE(scenes.IsLoadPending());
}

TEST_F(SceneFixture, HeldBackLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    Load("Menu");
    scenes.simulatedLoadSeconds = 1.0f;
    world.GetTime().SetTimeScale(0.0f); // loading runs on real time: a paused game still loads

    auto op = scenes.LoadSceneAsync("Game");
    op->IsActivationAllowed = false;
    float last = op->Progress();
    float highest = 0;
    for (int i = 0; i < 150; ++i) { // 2.5 s
        world.Step(Frame);
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
        highest = std::max(highest, last);
        if (i == 29) {
            EXPECT_GT(last, 0.3f); // half way through the load
            EXPECT_LT(last, 0.6f);
        }
    }
    EXPECT_FLOAT_EQ(highest, 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->State(), SceneLoadState::Loading);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_EQ(gameBuilds, 0);

    op->IsActivationAllowed = true;
    world.Step(Frame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
}

TEST_F(SceneFixture, AllowedLoadActivatesInTheFrameItFinishesLoading) {
    scenes.simulatedLoadSeconds = 0.5f;
    auto op = scenes.LoadSceneAsync("Game");
    EXPECT_EQ(op->Progress(), 0.0f);
    world.RunFrames(29); // 29/60 s: not loaded yet
    EXPECT_FALSE(op->IsDone());
    EXPECT_LT(op->Progress(), 0.9f);
    EXPECT_EQ(gameBuilds, 0);
    world.Step(Frame); // 0.5 s of real time
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(gameBuilds, 1);
}

TEST_F(SceneFixture, LatestRequestWins) {
    Load("Menu");
    auto held = scenes.LoadSceneAsync("Game");
    held->IsActivationAllowed = false;
    world.RunFor(1.0);

    // A plain load replaces the held one; allowing the old one later does nothing.
    scenes.LoadScene("Menu");
    EXPECT_EQ(held->State(), SceneLoadState::Superseded);
    world.Step(Frame);
    EXPECT_EQ(menuBuilds, 2);
    held->IsActivationAllowed = true;
    world.RunFor(1.0);
    EXPECT_EQ(gameBuilds, 0);
    EXPECT_FALSE(held->IsDone());

    // Two requests in one frame: only the second scene is built.
    scenes.LoadScene("Game");
    scenes.LoadScene("Menu");
    world.Step(Frame);
    EXPECT_EQ(gameBuilds, 0);
    EXPECT_EQ(menuBuilds, 3);
}

TEST_F(SceneFixture, LoadAskedForDuringActivationRunsAtTheNextFrameEnd) {
    scenes.RegisterScene("Boot", [](World& w) {
        w.CreateObject("BootRoot").AddComponent<ChainLoader>().target = "Menu";
    });
    Load("Boot");
    EXPECT_EQ(scenes.ActiveSceneName(), "Boot");
    EXPECT_TRUE(scenes.IsLoadPending());
    world.Step(Frame);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_EQ(world.Find("BootRoot"), nullptr);
    EXPECT_EQ(menuBuilds, 1);
}

TEST(SceneRegistry, BadRegistrationsAreRefusedAndReRegisteringReplacesTheBuilder) {
    World world;
    auto& scenes = world.Service<SceneManager>();
    LogCapture log;
    scenes.RegisterScene("", [](World&) {});
    scenes.RegisterScene("Empty", nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("'Empty'"));
    EXPECT_TRUE(scenes.SceneNames().empty());

    int which = 0;
    scenes.RegisterScene("Level", [&](World&) { which = 1; });
    scenes.RegisterScene("Level", [&](World&) { which = 2; });
    EXPECT_EQ(scenes.SceneNames(), (std::vector<std::string>{"Level"}));
    scenes.LoadScene("Level");
    world.Step(Frame);
    EXPECT_EQ(which, 2);
}
