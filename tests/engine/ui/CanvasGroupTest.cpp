/*
 * Checks how canvas groups combine along the parent chain and how soon controls and graphics
 * notice a change in that chain. Alpha is multiplied and the flags are ANDed from an object up
 * through its ancestors, so a group affects its own object and those below it. The first test
 * reads the combined values from the groups and the static lookups, the second through a button
 * and an image that have already been used once.
 */
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using namespace Engine;

TEST(CanvasGroup, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    GameObject& screen = world.CreateObject("Screen", &canvas.GetGameObject());
    GameObject& panel = world.CreateObject("Panel", &screen);
    GameObject& leaf = world.CreateObject("Leaf", &panel);
    Image& image = leaf.AddComponent<Image>();
    image.color = {1, 0.5f, 0, 0.8f};

    auto& outer = screen.AddComponent<CanvasGroup>();
    auto& inner = panel.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;

    // The inner group sees both alphas, 0.5 * 0.5 = 0.25, while the outer one has no group above
    // it and keeps its own 0.5.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(outer.EffectiveAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), 0.25f);
    // Group alpha scales the alpha channel alone: 0.8 * 0.25 = 0.2, with red, green and blue
    // unchanged.
    EXPECT_EQ(image.EffectiveColor(), glm::vec4(1, 0.5f, 0, 0.2f));

    // A flag switched off anywhere above wins over the groups below it, not above it.
    outer.interactable = false;
    inner.blocksPointer = false;
    EXPECT_FALSE(inner.IsEffectivelyInteractable());
    EXPECT_FALSE(CanvasGroup::IsInteractableFor(leaf));
    EXPECT_FALSE(inner.IsEffectivelyBlockingPointer());
    EXPECT_TRUE(outer.IsEffectivelyBlockingPointer());
    EXPECT_TRUE(CanvasGroup::IsInteractableFor(canvas.GetGameObject()));

    // A disabled group no longer counts.
    outer.SetEnabled(false);
    // With the outer group out of the chain, the inner one is left: its interactable flag is still
    // on and its alpha is 0.5.
    EXPECT_TRUE(CanvasGroup::IsInteractableFor(leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), 0.5f);
}

// Controls and graphics remember their groups between frames; a group added, removed or
// reached through a new parent must still count at once.
TEST(CanvasGroup, ControlsSeeGroupsThatArriveLeaveOrAreReachedByReparenting) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    GameObject& panel = world.CreateObject("Panel", &canvas.GetGameObject());
    GameObject& locked = world.CreateObject("Locked", &canvas.GetGameObject());
    GameObject& leaf = world.CreateObject("Leaf", &panel);
    Image& image = leaf.AddComponent<Image>();
    Button& button = leaf.AddComponent<Button>();
    // Step and read once before any group exists, so the checks below would catch an answer
    // remembered from this point.
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(button.IsInteractable());
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 1.0f);

    auto& group = panel.AddComponent<CanvasGroup>();
    group.interactable = false;
    group.alpha = 0.5f;
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.5f);

    world.Destroy(&group);
    // Finishes the removal here, without a world step, so the next reads must already do without
    // the group.
    world.CompleteDestruction();
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 1.0f);

    // A group on a sibling branch is no ancestor of the leaf, so it must not count until the leaf
    // is moved under it.
    locked.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_TRUE(button.IsInteractable());
    leaf.SetParent(&locked);
    EXPECT_FALSE(button.IsInteractable());
    leaf.SetParent(&panel);
    EXPECT_TRUE(button.IsInteractable());
}
