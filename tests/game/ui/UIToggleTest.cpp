/*
 * Exercises a toggle group that keeps one toggle current, the effects that can show and hide in a
 * toggle's place, and a switch that maps a bool onto two toggles. Each test wires its objects
 * inside a world build, so links such as group and effect are set before the toggles come up and
 * compete for the group. It then drives Show, Hide, SetActive or SetValue and reads the result
 * back from Current, Visible, the journal or the raised values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/ui/UIToggle.h"
#include "game/ui/UIToggleEffect.h"
#include "game/ui/UIToggleGroup.h"
#include "game/ui/UIToggleSwitch.h"

using namespace UISystems;

namespace {

// An effect that notes what it is asked to do and then does it.
class NotingEffect : public UIToggleEffect {
public:
    // Must be set before the toggles come up, because both overrides dereference it unchecked.
    std::vector<std::string>* journal = nullptr;
    void Visable() override {
        journal->push_back(GetGameObject().name + ":show");
        UIToggleEffect::Visable();
    }
    void Disable() override {
        journal->push_back(GetGameObject().name + ":hide");
        UIToggleEffect::Disable();
    }
};

// holder and group stay null until Build has run, and Add relies on both.
struct Toggles {
    Engine::World world;
    UIToggleGroup* group = nullptr;
    Engine::GameObject* holder = nullptr;

    // Call this inside a build, so that group is assigned before the toggle comes up. Without a
    // group the toggle is still a child of holder.
    UIToggle& Add(const std::string& name, bool withGroup = true) {
        auto& toggle = world.CreateObject(name, holder).AddComponent<UIToggle>();
        if (withGroup) toggle.group = group;
        return toggle;
    }
    // Everything made inside fn comes up together at the end, as a scene does.
    template <class F>
    void Build(F&& fn) {
        // Each call makes a new holder and group and overwrites the pointers, so later additions
        // go through world.Build instead.
        world.Build([&] {
            holder = &world.CreateObject("Group");
            group = &holder->AddComponent<UIToggleGroup>();
            fn();
        });
    }
};

TEST(UIToggleGroup, TheFirstToggleUpIsShownAndTheGroupShowsOneAtATime) {
    Toggles t;
    UIToggle *a = nullptr, *b = nullptr, *c = nullptr;
    t.Build([&] {
        a = &t.Add("A");
        b = &t.Add("B");
        c = &t.Add("C");
    });
    // A was added first and took the group; B and C came up to find it taken and hid.
    EXPECT_EQ(t.group->Current(), a);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(c->Visible());

    b->Show();
    EXPECT_EQ(t.group->Current(), b);
    EXPECT_FALSE(a->Visible());
    EXPECT_TRUE(b->Visible());

    b->Show(); // the current one is hidden and shown again, and stays shown
    EXPECT_EQ(t.group->Current(), b);
    EXPECT_TRUE(b->Visible());

    c->Hide(); // not the current one: the current stays
    EXPECT_EQ(t.group->Current(), b);
    EXPECT_TRUE(b->Visible());

    // Hiding the current toggle promotes no other one: the group is left with nothing current.
    b->Hide();
    EXPECT_EQ(t.group->Current(), nullptr);
    EXPECT_FALSE(b->Visible());

    a->Show(); // from nothing shown
    EXPECT_EQ(t.group->Current(), a);
    EXPECT_TRUE(a->Visible());
}

TEST(UIToggleGroup, AToggleThatComesUpLaterStepsAsideForTheCurrentOne) {
    Toggles t;
    UIToggle* a = nullptr;
    t.Build([&] { a = &t.Add("A"); });
    UIToggle* late = nullptr;
    t.world.Build([&] { late = &t.Add("Late"); });
    EXPECT_EQ(t.group->Current(), a);
    EXPECT_FALSE(late->Visible());

    // One that is made inactive comes up only when activated, and then finds the group taken.
    Engine::GameObject* sleeper = nullptr;
    t.world.Build([&] {
        sleeper = &t.Add("Sleeper").GetGameObject();
        sleeper->SetActive(false);
    });
    // Activation is undone before SetActive returns: the toggle comes up, finds A current and
    // deactivates its own object.
    sleeper->SetActive(true);
    EXPECT_FALSE(sleeper->IsActiveSelf());
    EXPECT_EQ(t.group->Current(), a);
}

TEST(UIToggle, WithoutAGroupItIsReportedByNameAndStaysAsAuthored) {
    // Capturing starts before the build, since the message is written while the toggles come up.
    Engine::LogCapture log;
    Toggles t;
    UIToggle *lost = nullptr, *found = nullptr;
    t.Build([&] {
        lost = &t.Add("MusicOn", false);
        found = &t.Add("Found");
    });
    EXPECT_TRUE(log.Contains("sg toggle group null MusicOn"));
    EXPECT_EQ(log.Count("sg toggle group null"), 1);
    EXPECT_EQ(t.group->Current(), found) << "the lost toggle did not take a group";
    // Showing a toggle that has no group must not hide found, which is current in its group.
    lost->Hide();
    lost->Show();
    EXPECT_TRUE(lost->Visible());
    EXPECT_TRUE(found->Visible());
}

TEST(UIToggleEffect, StandsInForTheToggleWhichStaysActive) {
    // Declared before the world so that it outlives the effects that point to it.
    std::vector<std::string> journal;
    Toggles t;
    UIToggle *a = nullptr, *b = nullptr;
    NotingEffect *glowA = nullptr, *glowB = nullptr;
    t.Build([&] {
        a = &t.Add("A");
        b = &t.Add("B");
        // Each effect is a child of its toggle, the usual layout.
        glowA = &t.world.CreateObject("GlowA", &a->GetGameObject()).AddComponent<NotingEffect>();
        glowB = &t.world.CreateObject("GlowB", &b->GetGameObject()).AddComponent<NotingEffect>();
        // One shared journal records the order of calls across both effects, not just within each.
        glowA->journal = glowB->journal = &journal;
        a->effect = glowA;
        b->effect = glowB;
    });
    // B came up second: it hides through its effect, so its own object stays active and the
    // effect below it can be shown later.
    EXPECT_EQ(journal, (std::vector<std::string>{"GlowA:show", "GlowB:hide"}));
    EXPECT_TRUE(b->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(b->Visible()) << "Visible reads the toggle's own object, also with an effect";

    journal.clear();
    b->Show();
    // The outgoing toggle is hidden before the incoming one is shown.
    EXPECT_EQ(journal, (std::vector<std::string>{"GlowA:hide", "GlowB:show"}));
    // GlowB is a child of B, so this holds only because B's own object stayed active while B was
    // hidden.
    EXPECT_TRUE(glowB->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(glowA->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(a->GetGameObject().IsActiveSelf());
}

// --- switches ---

struct Switch {
    Toggles t;
    UIToggleSwitch* toggleSwitch = nullptr;
    UIToggle* on = nullptr;
    UIToggle* off = nullptr;
    std::vector<bool> raised;

    // On is added first and so takes the group, which matches the switch's initial value of true.
    explicit Switch(bool withOff = true) {
        t.Build([&] {
            toggleSwitch = &t.holder->AddComponent<UIToggleSwitch>();
            on = &t.Add("On");
            toggleSwitch->ToggleOn = on;
            if (withOff) {
                off = &t.Add("Off");
                toggleSwitch->ToggleOff = off;
            }
        });
        // The listener captures this, so a Switch must stay where it was constructed and not be
        // copied or moved.
        toggleSwitch->OnChangeValue.Add([this](bool v) { raised.push_back(v); });
    }
};

TEST(UIToggleSwitch, EverySetValueShowsItsToggleAndRaisesTheValue) {
    Switch s;
    EXPECT_TRUE(s.toggleSwitch->value);
    EXPECT_TRUE(s.raised.empty()) << "coming up raises nothing";

    struct Step {
        bool value;
        bool IsOnShown;
    };
    // The repeated values show the same toggle again and are raised again.
    for (Step step : {Step{false, false}, Step{false, false}, Step{true, true}, Step{true, true}}) {
        s.toggleSwitch->SetValue(step.value);
        EXPECT_EQ(s.toggleSwitch->value, step.value);
        EXPECT_EQ(s.on->Visible(), step.IsOnShown);
        EXPECT_EQ(s.off->Visible(), !step.IsOnShown);
        EXPECT_EQ(s.t.group->Current(), step.IsOnShown ? s.on : s.off);
    }
    // Four calls give four entries, although the value changes only at the first and third.
    EXPECT_EQ(s.raised, (std::vector<bool>{false, false, true, true}));
}

TEST(UIToggleSwitch, AMissingPictureStillSwitchesTheValue) {
    Switch s(false);
    s.toggleSwitch->SetValue(false);
    EXPECT_FALSE(s.toggleSwitch->value);
    EXPECT_TRUE(s.on->Visible()) << "nothing to show for off, so the group is left as it was";
    s.toggleSwitch->SetValue(true);
    // The leading false shows that the value is raised even when there is no toggle to show for
    // it.
    EXPECT_EQ(s.raised, (std::vector<bool>{false, true}));
}

} // namespace
