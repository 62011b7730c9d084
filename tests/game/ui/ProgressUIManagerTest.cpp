/*
 * Checks the row of progress nodes, which exists in three layouts of one, two and three nodes,
 * each with its own backdrop. SetupProgress picks a layout by count, shows its backdrop and lights
 * the first node; UpdateProgress then lights further nodes by index. Shown writes the visibility
 * of every backdrop and node as one string, which a table of call sequences is compared with. The
 * last test makes the same calls through the UI manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/ProgressUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using UISystems::ProgressUIManager;
using namespace UiKit;

namespace {

// Three backdrops, each holding its own row of nodes, as the menu lays them out.
class ProgressUIManagerTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        world.Build([&] {
            Engine::GameObject& root = world.CreateObject("Progress");
            progress = &root.AddComponent<ProgressUIManager>();
            std::vector<Engine::Ref<Engine::GameObject>>* layouts[] = {&progress->progressNode1, &progress->progressNode2,
                                                                       &progress->progressNode3};
            // The layout for a given count sits at index count - 1 and holds exactly that many
            // nodes, so a count of 3 fills the third list.
            for (int count = 1; count <= 3; ++count) {
                Engine::GameObject& backdrop = world.CreateObject("Backdrop" + std::to_string(count), &root);
                progress->bgNots.emplace_back(&backdrop);
                for (int n = 0; n < count; ++n)
                    layouts[count - 1]->emplace_back(&world.CreateObject("Node" + std::to_string(n), &backdrop));
            }
        });
    }

    // Which backdrops show, then each layout's nodes (1 lit, 0 dark): "bg 010 | 0 | 11 | 000".
    std::string Shown() const {
        auto flags = [](const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
            std::string out;
            for (const auto& object : objects) out += object->IsActiveSelf() ? '1' : '0';
            return out;
        };
        return "bg " + flags(progress->bgNots) + " | " + flags(progress->progressNode1) + " | " +
               flags(progress->progressNode2) + " | " + flags(progress->progressNode3);
    }

    Engine::World world;
    ProgressUIManager* progress = nullptr;
};

TEST_F(ProgressUIManagerTest, LayoutsAndLitNodes) {
    struct Case {
        const char* what;
        std::function<void(ProgressUIManager&)> steps;
        const char* shown;
    };
    // Everything starts active, so a layout that was never selected reads as fully lit. In "bg 010
    // | 1 | 11 | 111" the first and third groups are untouched, and just the middle one reflects
    // the calls.
    const Case cases[] = {
        {"two nodes, both lit; out-of-range indices change nothing",
         [](ProgressUIManager& p) {
             p.SetupProgress(2);
             p.UpdateProgress(0);
             p.UpdateProgress(1);
             p.UpdateProgress(5);
             p.UpdateProgress(-1);
         },
         "bg 010 | 1 | 11 | 111"},
        {"a fresh layout lights only its first node", [](ProgressUIManager& p) { p.SetupProgress(3); },
         "bg 001 | 1 | 11 | 100"},
        {"nodes light out of order and stay lit",
         [](ProgressUIManager& p) {
             // Setup gives 100 and lighting index 2 makes it 101; the skipped middle node stays
             // dark, and repeating the call does not toggle anything.
             p.SetupProgress(3);
             p.UpdateProgress(2);
             p.UpdateProgress(2);
         },
         "bg 001 | 1 | 11 | 101"},
        {"setting up again darkens the layout's nodes",
         [](ProgressUIManager& p) {
             p.SetupProgress(2);
             p.UpdateProgress(1);
             p.SetupProgress(2);
         },
         "bg 010 | 1 | 10 | 111"},
        {"an unknown count keeps the layout and shows no backdrop",
         [](ProgressUIManager& p) {
             p.SetupProgress(2);
             p.UpdateProgress(1);
             // No layout has four nodes, so all backdrops go dark, but the two-node layout stays
             // selected and is reset: its nodes go from 11 back to 10.
             p.SetupProgress(4);
         },
         "bg 000 | 1 | 10 | 111"},
        {"an unknown count first of all lights nothing", [](ProgressUIManager& p) {
             // With no layout selected yet there are no nodes to reset or light, so the three
             // groups keep their starting state.
             p.SetupProgress(0);
             p.UpdateProgress(0);
         },
         "bg 000 | 1 | 11 | 111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the selected layout is dropped and everything switched
        // on again. Without this the last case would still find the layout of an earlier one.
        progress->progressNodes.clear();
        for (const auto* list : {&progress->bgNots, &progress->progressNode1, &progress->progressNode2,
                                 &progress->progressNode3})
            for (const auto& object : *list) object->SetActive(true);
        c.steps(*progress);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ProgressUIManagerTest, ANodeDestroyedWithItsSceneIsSkipped) {
    progress->SetupProgress(3);
    // The list keeps its three slots and the middle reference becomes empty, so index 2 still
    // means the third node. Both setup and update then have to step over the gap at index 1.
    world.Destroy(progress->progressNode3[1].Get());
    world.Step(Frame);
    progress->SetupProgress(3);
    progress->UpdateProgress(1);
    progress->UpdateProgress(2);
    EXPECT_TRUE(progress->progressNode3[2]->IsActiveSelf());
}

TEST(ProgressUIManagerHubTest, TheUiManagerDrivesItsDisplayAndWorksWithoutOne) {
    // This test does not use the ProcessTest fixture, so it resets the UI manager's static state
    // itself. The inner scope makes sure the world is destroyed before the second reset.
    UISystems::UIManager::ResetProcessState();
    {
        Engine::World world;
        Screens screens = BuildScreens(world);
        // Without a display both calls are harmless.
        screens.ui->InitProgressBarNot(2);
        screens.ui->UpdateProgressBarNot(1);

        std::vector<Engine::Ref<Engine::GameObject>> nodes;
        world.Build([&] {
            auto& progress = world.CreateObject("Progress").AddComponent<ProgressUIManager>();
            Engine::GameObject& backdrop = world.CreateObject("Backdrop", &progress.GetGameObject());
            // The backdrop for a count of 2 sits at index 1. The empty entries on either side show
            // that missing backdrops are tolerated when the others are switched off.
            progress.bgNots = {nullptr, &backdrop, nullptr};
            for (int n = 0; n < 2; ++n) nodes.emplace_back(&world.CreateObject("Node", &backdrop));
            progress.progressNode2 = nodes;
            screens.ui->progressNot = &progress;
        });
        // The same two calls as before, now with a display attached: setup lights the first node
        // and darkens the second, and the update lights it.
        screens.ui->InitProgressBarNot(2);
        EXPECT_TRUE(nodes[0]->IsActiveSelf());
        EXPECT_FALSE(nodes[1]->IsActiveSelf());
        screens.ui->UpdateProgressBarNot(1);
        EXPECT_TRUE(nodes[1]->IsActiveSelf());
    }
    UISystems::UIManager::ResetProcessState();
}

} // namespace
