/*
 * Drives a text field through focus, typing and the end of an edit, and checks its text, its label
 * and the callbacks it sends. Typed text counts only while the field has focus, and passes the
 * content type and length filters before it is stored. Accepted changes go to the label and to
 * onValueChanged; Submit, a newline or a press elsewhere ends the edit and sends onEndEdit once.
 */
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

constexpr glm::vec2 FieldCentre{540, 960};

// The members build on one another in declaration order, from the world to the texts, so that
// order must be kept. The callbacks capture this, so a scene must not be copied or moved.
struct FieldScene {
    World world;
    Canvas& canvas = UiTest::MakeCanvas(world);
    Image& box = UiTest::MakeImage(world, canvas.GetGameObject(), "Amplitude", {400, 80});
    InputField& field = box.GetGameObject().AddComponent<InputField>();
    Text& label = UiTest::MakeRect(world, box.GetGameObject(), "Label", {380, 60}).GetGameObject().AddComponent<Text>();
    Text& hint = UiTest::MakeRect(world, box.GetGameObject(), "Hint", {380, 60}).GetGameObject().AddComponent<Text>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    FieldScene() {
        field.textComponent = &label;
        field.placeholder = &hint;
        field.onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
    }
};

} // namespace

TEST(InputField, ClickFocusesTypingFiltersAndSubmitEndsTheEdit) {
    FieldScene s;
    s.field.contentType = InputContentType::IntegerNumber;
    s.field.TypeText("5"); // not focused yet: ignored
    EXPECT_EQ(s.field.text, "");

    EXPECT_TRUE(s.hint.IsEnabled());
    UiTest::Tap(s.world, FieldCentre);
    ASSERT_TRUE(s.field.IsFocused());
    // The bar is the caret: it is drawn in the label but isn't part of the field's text.
    EXPECT_EQ(s.label.text, "|");
    EXPECT_FALSE(s.hint.IsEnabled()) << "the placeholder gives way to the caret";
    s.field.TypeText("12a");
    s.field.TypeText("0");
    EXPECT_EQ(s.field.text, "120");
    EXPECT_EQ(s.label.text, "120|") << "the caret follows the text while editing";
    EXPECT_FALSE(s.hint.IsEnabled());
    // One notice is sent for a TypeText call, not one for a character: "12a" is filtered to "12"
    // and reported once.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"12", "120"}));

    s.field.Submit();
    EXPECT_FALSE(s.field.IsFocused());
    EXPECT_EQ(s.label.text, "120");
    EXPECT_EQ(s.ends, (std::vector<std::string>{"120"}));
    s.field.TypeText("9");
    // With the focus gone, typing is dropped and a second Submit sends no second end notice.
    s.field.Submit();
    EXPECT_EQ(s.field.text, "120");
    EXPECT_EQ(s.ends.size(), 1u);
}

TEST(InputField, PressingElsewhereOrReturnEndsTheEdit) {
    FieldScene s;
    UiTest::Tap(s.world, FieldCentre);
    s.field.TypeText("ab");
    UiTest::Tap(s.world, {20, 20});
    EXPECT_FALSE(s.field.IsFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"ab"}));

    UiTest::Tap(s.world, FieldCentre);
    // Focusing again keeps "ab" and types at its end: c gives "abc", the backspace takes it back
    // to "ab", d gives "abd", and the newline ends the edit without being stored.
    s.field.TypeText("c\bd\n");
    EXPECT_EQ(s.field.text, "abd");
    EXPECT_EQ(s.ends, (std::vector<std::string>{"ab", "abd"}));
    EXPECT_FALSE(s.field.IsFocused());
}

TEST(InputField, ContentTypeAndLimitFilterTypedAndSetText) {
    struct Case {
        InputContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    // A minus is kept only at the front, so "-12-3" gives "-123". A decimal keeps its first point
    // and drops later ones: "-3.1.4" gives "-3.14". Markup characters pass through a standard
    // field as plain text, and a limit of 0 means no limit.
    const Case cases[] = {
        {InputContentType::Standard, 0, "a<b>c", "a<b>c"},
        {InputContentType::IntegerNumber, 0, "-12-3", "-123"},
        {InputContentType::IntegerNumber, 0, "1.5", "15"},
        {InputContentType::DecimalNumber, 0, "-3.1.4", "-3.14"},
        {InputContentType::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l"}, // limit counts characters
        {InputContentType::Standard, 0, "h\xC3\xA9\b", "h"},          // backspace takes a whole character
        {InputContentType::IntegerNumber, 2, "987", "98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FieldScene s;
        s.field.contentType = c.type;
        s.field.characterLimit = c.limit;
        ASSERT_TRUE(s.field.Focus());
        s.field.TypeText(c.typed);
        EXPECT_EQ(s.field.text, c.expected);
        // Text that is set goes through the same filter as typed text, but the comparison leaves
        // out the backspace case, where the key acts on characters typed before it.
        if (c.typed.find('\b') == std::string::npos) {
            s.field.SetTextWithoutNotify(c.typed);
            EXPECT_EQ(s.field.text, c.expected);
        }
    }
}

TEST(InputField, SetTextNotifiesAndNonInteractableFieldTakesNoFocus) {
    FieldScene s;
    s.field.SetText("42");
    // The same text again is no change, so it sends no notice.
    s.field.SetText("42");
    s.field.SetTextWithoutNotify("7");
    EXPECT_EQ(s.changes, (std::vector<std::string>{"42"}));
    // Leaving out the notice doesn't leave out the display: the label still shows the new text.
    EXPECT_EQ(s.label.text, "7");

    s.field.interactable = false;
    UiTest::Tap(s.world, FieldCentre);
    EXPECT_FALSE(s.field.IsFocused());
    EXPECT_FALSE(s.field.Focus());

    // A focused field switched off loses the focus without ending the edit.
    s.field.interactable = true;
    ASSERT_TRUE(s.field.Focus());
    // Switching the object off must release the focus at once, without waiting for a step, and a
    // dropped edit isn't reported as a finished one.
    s.box.GetGameObject().SetActive(false);
    EXPECT_EQ(s.world.Service<EventSystem>().FocusedField(), nullptr);
    EXPECT_TRUE(s.ends.empty());
}
