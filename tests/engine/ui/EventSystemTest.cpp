/*
 * Feeds raw pointer input into a World and checks what the event system makes of it: which objects
 * lie under a point and in what order, and which handler gets the press, drag, release and click.
 * Input is queued by the Feed calls and takes effect when the world steps, so the tests step
 * between events that must be seen apart. A press goes to the nearest handler at or above the
 * object hit, and a click needs the release to land on that same element. Groups, flags and
 * activity decide whether an object can be hit or whether a control answers.
 */
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Middle of the 1080 x 1920 screen the tests run on, where an element made without an offset is
// centred.
constexpr glm::vec2 Centre{540, 960};

// Notes every pointer notification it gets, with the press object's name.
class PointerRecorder : public Component, public PointerHandler {
public:
    std::vector<std::string> notes;
    void OnPointerDown(const PointerEventData& e) override { notes.push_back("down " + Name(e)); }
    void OnPointerUp(const PointerEventData& e) override { notes.push_back("up " + Name(e)); }
    void OnPointerClick(const PointerEventData& e) override { notes.push_back("click " + Name(e)); }
    void OnDrag(const PointerEventData&) override { notes.push_back("drag"); }

private:
    // The press object can be null, so that case is noted as "none" instead of reading a name
    // through a null pointer.
    static std::string Name(const PointerEventData& e) { return e.pressObject ? e.pressObject->name : "none"; }
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* o : objects) names.push_back(o->name);
    return names;
}

// The members are initialised in the order they are declared, and each builds on earlier ones:
// world, canvas, screen, group, image, button. Moving one above what it uses would read it before
// it exists.
struct ButtonScene {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    GameObject& screen = world.CreateObject("Screen", &canvas.GetGameObject());
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    Image& image = UiTest::MakeImage(world, screen, "Play", {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    ButtonScene() {
        // The callback holds the address of this scene, so a scene must stay where it was built; a
        // copy would count clicks in the original.
        button.onClick.Add([this] { ++clicks; });
    }
};

} // namespace

TEST(EventSystem, RaycastListsTopmostFirstAcrossCanvasesAndHierarchy) {
    World world;
    Canvas& back = UiTest::MakeCanvas(world, "Back", 0);
    Canvas& front = UiTest::MakeCanvas(world, "Front", 5);
    Image& background = UiTest::MakeImage(world, back.GetGameObject(), "Background", {1080, 1920});
    UiTest::MakeImage(world, background.GetGameObject(), "Card", {300, 300});
    UiTest::MakeImage(world, back.GetGameObject(), "Badge", {50, 50});
    UiTest::MakeImage(world, front.GetGameObject(), "Popup", {400, 400});
    // Centred at x = 540 + 400 = 940 and 50 wide, it misses the centre and must be absent from the
    // lists below.
    UiTest::MakeImage(world, back.GetGameObject(), "FarAway", {50, 50}, {400, 0});

    EventSystem& events = world.Service<EventSystem>();
    // The higher sortOrder puts Popup first. Within the back canvas the later sibling Badge lies
    // over Background's whole branch, and the child Card lies over its parent.
    EXPECT_EQ(Names(events.RaycastAll(Centre)), (std::vector<std::string>{"Popup", "Badge", "Card", "Background"}));

    // Changing sortOrder on a live canvas must reorder the next raycast: -1 is below the back
    // canvas's 0, so Popup drops to the end.
    front.sortOrder = -1;
    EXPECT_EQ(Names(events.RaycastAll(Centre)), (std::vector<std::string>{"Badge", "Card", "Background", "Popup"}));
    EXPECT_TRUE(events.IsPointerOverUI({10, 10}));

    back.GetGameObject().SetActive(false);
    EXPECT_EQ(Names(events.RaycastAll(Centre)), (std::vector<std::string>{"Popup"}));
    // Background covered this corner, but Popup is 400 wide around the centre, from x = 340 to
    // 740, so nothing is left at (10, 10).
    EXPECT_FALSE(events.IsPointerOverUI({10, 10}));
}

TEST(EventSystem, RaycastHonoursGroupsActivityAndTargetFlags) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table can't capture; what they change
        // has to come in as arguments.
        void (*setUp)(GameObject& panel, Image& image);
        bool IsHit;
    };
    // Being seen and being hit are separate here: alpha 0 and a non-interactable group still catch
    // the pointer, while blocksPointer, IsPointerTarget, activity, enabled state and the placed
    // rect decide the hit.
    const Case cases[] = {
        {"plain", [](GameObject&, Image&) {}, true},
        {"faded to alpha 0 still catches the pointer",
         [](GameObject& panel, Image&) { panel.AddComponent<CanvasGroup>().alpha = 0; }, true},
        {"image colour alpha 0 still catches the pointer", [](GameObject&, Image& image) { image.color.a = 0; }, true},
        {"group letting the pointer through",
         [](GameObject& panel, Image&) { panel.AddComponent<CanvasGroup>().blocksPointer = false; }, false},
        {"outer group lets through, inner blocks",
         [](GameObject& panel, Image& image) {
             panel.AddComponent<CanvasGroup>().blocksPointer = false;
             // An inner group can't win the pointer back, since the flags are ANDed up the chain:
             // true and false give false.
             image.GetGameObject().AddComponent<CanvasGroup>().blocksPointer = true;
         },
         false},
        {"non-interactable group still blocks",
         [](GameObject& panel, Image&) { panel.AddComponent<CanvasGroup>().interactable = false; }, true},
        {"inactive parent", [](GameObject& panel, Image&) { panel.SetActive(false); }, false},
        {"disabled graphic", [](GameObject&, Image& image) { image.SetEnabled(false); }, false},
        {"not a pointer target", [](GameObject&, Image& image) { image.IsPointerTarget = false; }, false},
        {"scaled to zero", [](GameObject&, Image& image) { image.GetGameObject().SetLocalScale({0, 0, 1}); }, false},
        {"moved away", [](GameObject&, Image& image) { image.GetRectTransform()->anchoredPosition = {300, 0}; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each case, so that one case's groups and flags can't reach the next.
        World world;
        Canvas& canvas = UiTest::MakeCanvas(world);
        GameObject& panel = world.CreateObject("Panel", &canvas.GetGameObject());
        Image& image = UiTest::MakeImage(world, panel, "Target", {200, 200});
        c.setUp(panel, image);
        EXPECT_EQ(world.Service<EventSystem>().IsPointerOverUI(Centre), c.IsHit);
    }
}

TEST(EventSystem, TapOnButtonOrItsLabelClicksOnce) {
    ButtonScene scene;
    GameObject& labelObject = scene.world.CreateObject("Label", &scene.image.GetGameObject());
    labelObject.AddComponent<RectTransform>().sizeDelta = {150, 50};
    labelObject.AddComponent<Text>().text = "Play";

    // The label is 150 wide and sits over the middle of the 200-wide button, so the centre hits
    // the text first.
    UiTest::Tap(scene.world, Centre); // lands on the label, which passes it up to the button
    EXPECT_EQ(scene.clicks, 1);

    // Press and release delivered together still make one click.
    auto& input = scene.world.Service<Input>();
    // 90 to the right is past the label's half width of 75 but inside the button's 100, so this
    // press hits the button's own image. With no step between down and up, both events arrive in
    // one frame and neither may be lost.
    input.FeedPointerDown(Centre + glm::vec2(90, 0));
    input.FeedPointerUp(Centre + glm::vec2(90, 0));
    scene.world.RunFrames(3);
    EXPECT_EQ(scene.clicks, 2);
}

TEST(EventSystem, ReleaseAwayFromThePressedButtonDoesNotClick) {
    ButtonScene scene;
    auto& input = scene.world.Service<Input>();
    input.FeedPointerDown(Centre);
    // The press must be processed in a frame of its own before IsPressed and PressObject can be
    // read.
    scene.world.Step(1.0f / 60);
    EXPECT_TRUE(scene.button.IsPressed());
    EXPECT_EQ(scene.world.Service<EventSystem>().PressObject(), &scene.image.GetGameObject());
    // The button spans x from 440 to 640, so (10, 10) is well off it: the release clears the
    // pressed state but gives no click.
    input.FeedPointerUp({10, 10});
    scene.world.Step(1.0f / 60);
    EXPECT_FALSE(scene.button.IsPressed());
    EXPECT_EQ(scene.clicks, 0);

    // Pressed elsewhere and released over the button: no click either.
    input.FeedPointerDown({10, 10});
    scene.world.Step(1.0f / 60);
    input.FeedPointerUp(Centre);
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(scene.clicks, 0);
}

TEST(EventSystem, ButtonThatIsNotInteractableGivesNoClick) {
    struct Case {
        const char* label;
        void (*setUp)(ButtonScene&);
    };
    const Case cases[] = {
        {"its own flag", [](ButtonScene& s) { s.button.interactable = false; }},
        {"its screen group", [](ButtonScene& s) { s.group.interactable = false; }},
        {"a group above the canvas content",
         [](ButtonScene& s) { s.canvas.GetGameObject().AddComponent<CanvasGroup>().interactable = false; }},
        {"the component disabled", [](ButtonScene& s) { s.button.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ButtonScene scene;
        c.setUp(scene);
        UiTest::Tap(scene.world, Centre);
        // Press is the route that skips the pointer; it must refuse as well and report that by
        // returning false.
        EXPECT_FALSE(scene.button.Press());
        EXPECT_EQ(scene.clicks, 0);
    }
    // A faded but interactable screen still answers.
    ButtonScene faded;
    faded.group.alpha = 0;
    UiTest::Tap(faded.world, Centre);
    EXPECT_TRUE(faded.button.Press());
    // One click comes from the tap and one from the direct Press call.
    EXPECT_EQ(faded.clicks, 2);
}

TEST(EventSystem, PointerDownAndUpReachTheFirstHandlerAboveTheHit) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    // Holder has a rect and handlers but no graphic, so the hit comes from its child Face and has
    // to travel up. The notes name Holder, which shows that the press object is the handler's
    // object and not the one that was hit.
    RectTransform& holder = UiTest::MakeRect(world, canvas.GetGameObject(), "Holder", {300, 300});
    auto& recorder = holder.GetGameObject().AddComponent<PointerRecorder>();
    // Two handlers on one object: both must receive the same notifications in the same order.
    auto& second = holder.GetGameObject().AddComponent<PointerRecorder>();
    UiTest::MakeImage(world, holder.GetGameObject(), "Face", {300, 300});
    auto& input = world.Service<Input>();

    input.FeedPointerDown(Centre);
    world.Step(1.0f / 60);
    // Movement counts as a drag while the pointer is down, and the later release at this same
    // point adds no second one.
    input.FeedPointerMove(Centre + glm::vec2(5, 0));
    world.Step(1.0f / 60);
    world.Step(1.0f / 60); // no movement: no drag
    input.FeedPointerUp(Centre + glm::vec2(5, 0));
    world.Step(1.0f / 60);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"down Holder", "drag", "up Holder", "click Holder"}));
    EXPECT_EQ(second.notes, recorder.notes);

    // Released off the element: up still arrives, click does not.
    recorder.notes.clear();
    input.FeedPointerDown(Centre);
    world.Step(1.0f / 60);
    input.FeedPointerUp({5, 5});
    world.Step(1.0f / 60);
    // The release came far from the press without a fed move, and no drag is noted for that jump.
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"down Holder", "up Holder"}));
}

TEST(EventSystem, PressedObjectDestroyedBeforeReleaseIsSkippedSafely) {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    Image& image = UiTest::MakeImage(world, canvas.GetGameObject(), "Doomed", {300, 300});
    image.GetGameObject().AddComponent<PointerRecorder>();
    auto& input = world.Service<Input>();
    input.FeedPointerDown(Centre);
    world.Step(1.0f / 60);
    // The press object goes away while the pointer is still down. The release that follows must
    // reach no handler, and PressObject must read null instead of pointing at the dead object.
    world.Destroy(&image.GetGameObject());
    world.Step(1.0f / 60);
    input.FeedPointerUp(Centre);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Service<EventSystem>().PressObject(), nullptr);
    EXPECT_FALSE(world.Service<EventSystem>().IsPointerOverUI(Centre));
}

TEST(EventSystem, ButtonTintFollowsItsState) {
    ButtonScene scene;
    // The tint is applied during a step, so one frame has to pass before the first comparison.
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(scene.image.stateTint, scene.button.normalTint);
    auto& input = scene.world.Service<Input>();
    input.FeedPointerDown(Centre);
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(scene.image.stateTint, scene.button.pressedTint);
    input.FeedPointerUp(Centre);
    // The release and the lock fall into the same step, and the disabled tint must win over the
    // normal one.
    scene.group.interactable = false;
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(scene.image.stateTint, scene.button.disabledTint);
}
