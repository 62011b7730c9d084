#include "content/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/PictureKit.h"
#include "content/ScreenKit.h"
#include "content/UiStyle.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/SecretClickTrigger.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIToggle.h"
#include "game/ui/UIToggleGroup.h"
#include "game/ui/UIToggleSwitch.h"

namespace Sortwell {

namespace {
using Engine::GameObject;
using UISystems::UIManager;
using UISystems::UIToggleSwitch;
constexpr glm::vec2 Top = ScreenKit::Top;
constexpr glm::vec2 TopLeft = ScreenKit::TopLeft;
constexpr glm::vec2 Centre = ScreenKit::Centre;
constexpr glm::vec2 Left{0.0f, 0.5f};
constexpr glm::vec2 Right{1.0f, 0.5f};

constexpr glm::vec2 CardSize{900.0f, 1700.0f};
constexpr float RowWidth = 780.0f;
constexpr glm::vec2 SwitchSize{236.0f, 112.0f};
constexpr glm::vec4 Muted{0.15f, 0.17f, 0.30f, 0.65f}; // the ink, softened
constexpr glm::vec4 RowTint{0.93f, 0.90f, 0.84f, 1.0f};
constexpr glm::vec4 OffTrack{0.74f, 0.73f, 0.71f, 1.0f};
constexpr glm::vec4 OffTrackEdge{0.58f, 0.57f, 0.56f, 1.0f};

// --- the row icons: white pictures drawn from distance functions, tinted by their badge ---

constexpr int IconPixels = 96;
constexpr int IconSamples = 3;

float MusicIcon(glm::vec2 p) {
    float d = PictureKit::Ellipse(p, {30.0f, 70.0f}, {13.0f, 10.0f}, -0.35f);
    d = std::min(d, PictureKit::Ellipse(p, {66.0f, 62.0f}, {13.0f, 10.0f}, -0.35f));
    d = std::min(d, PictureKit::Box(p, {40.0f, 45.0f}, {3.5f, 25.0f}, 1.5f));
    d = std::min(d, PictureKit::Box(p, {76.0f, 37.0f}, {3.5f, 25.0f}, 1.5f));
    d = std::min(d, PictureKit::Convex(p, {{36.5f, 20.0f}, {79.5f, 11.0f}, {79.5f, 24.0f}, {36.5f, 33.0f}}));
    return d;
}

float SoundIcon(glm::vec2 p) {
    float d = PictureKit::Box(p, {22.0f, 48.0f}, {9.0f, 13.0f}, 2.0f);
    d = std::min(d, PictureKit::Convex(p, {{28.0f, 35.0f}, {50.0f, 16.0f}, {50.0f, 80.0f}, {28.0f, 61.0f}}));
    d = std::min(d, PictureKit::Arc(p, {50.0f, 48.0f}, 17.0f, 7.0f, 0.85f));
    d = std::min(d, PictureKit::Arc(p, {50.0f, 48.0f}, 32.0f, 7.0f, 0.85f));
    return d;
}

float VibrationIcon(glm::vec2 p) {
    // A phone: a rounded outline with a screen cut out, and a shake on each side.
    const float body = PictureKit::Box(p, {48.0f, 48.0f}, {18.0f, 32.0f}, 6.0f);
    const float screen = PictureKit::Box(p, {48.0f, 46.0f}, {11.0f, 22.0f}, 2.0f);
    float d = std::max(body, -screen);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = 48.0f + side * 27.0f, x1 = 48.0f + side * 36.0f;
        d = std::min(d, PictureKit::Capsule(p, {x0, 30.0f}, {x1, 40.0f}, 3.0f));
        d = std::min(d, PictureKit::Capsule(p, {x1, 40.0f}, {x0, 50.0f}, 3.0f));
        d = std::min(d, PictureKit::Capsule(p, {x0, 50.0f}, {x1, 60.0f}, 3.0f));
    }
    return d;
}

float SymbolsIcon(glm::vec2 p) {
    // Three of the board's shapes: a circle, a triangle and a square.
    float d = PictureKit::Circle(p, {30.0f, 34.0f}, 15.0f);
    d = std::min(d, PictureKit::Convex(p, {{66.0f, 17.0f}, {84.0f, 49.0f}, {48.0f, 49.0f}}));
    d = std::min(d, PictureKit::Box(p, {48.0f, 70.0f}, {14.0f, 14.0f}, 2.0f));
    return d;
}

// The icons are painted once a run: the scene is rebuilt for every level, and a picture made
// anew each time would be painted and uploaded anew each time too.
Engine::SpritePtr Icon(const std::string& name, float (*shape)(glm::vec2)) {
    return PictureKit::Kept(name, [&] { return PictureKit::PaintShape(name, IconPixels, IconPixels, IconSamples, shape); });
}

struct RowLook {
    const char* key;     // Music, Sound, Vibration, Symbols: the start of every name in the row
    const char* caption; // what the player reads
    glm::vec4 badge;
    float (*icon)(glm::vec2);
};

// --- the switch: two pictures of a slider, one per state, each a button that flips it ---

// One state of a switch: a rounded track with its knob at one end and the state's word at the
// other. Pressing it sets the other state.
Engine::Button& SwitchPicture(Engine::World& world, GameObject& holder, const std::string& name, bool isOn,
                              UISystems::UIToggleGroup& group, Engine::Ref<UIToggleSwitch> target) {
    const float radius = SwitchSize.y * 0.5f;
    GameObject& object = world.CreateObject(name, &holder);
    UiStyle::Place(object, Centre, {0.0f, 0.0f}, SwitchSize);
    // The darker lip under the track takes the pointer for the whole switch.
    auto& lip = object.AddComponent<Engine::Image>();
    lip.color = isOn ? UiStyle::GoEdge : OffTrackEdge;
    lip.sprite = UiStyle::Rounded(radius);
    Engine::Image& track = UiStyle::Panel(world, object, "Track", Centre, {0.0f, 4.0f}, SwitchSize - glm::vec2(0.0f, 8.0f),
                                    isOn ? UiStyle::Go : OffTrack, radius - 4.0f);

    const float knobSize = SwitchSize.y - 22.0f;
    const float knobX = (SwitchSize.x * 0.5f - radius) * (isOn ? 1.0f : -1.0f);
    UiStyle::Panel(world, object, "KnobShadow", Centre, {knobX, -2.0f}, glm::vec2(knobSize), glm::vec4(0.0f, 0.0f, 0.0f, 0.18f),
             knobSize * 0.5f);
    UiStyle::Panel(world, object, "Knob", Centre, {knobX, 4.0f}, glm::vec2(knobSize), UiStyle::White, knobSize * 0.5f);
    UiStyle::Label(world, object, "State", isOn ? "ON" : "OFF", Centre, {-knobX * 0.95f, 4.0f}, {120.0f, SwitchSize.y}, 44.0f,
             isOn ? UiStyle::White : UiStyle::Ink);

    auto& toggle = object.AddComponent<UISystems::UIToggle>();
    toggle.group = &group;
    auto& button = object.AddComponent<Engine::Button>();
    button.targetGraphic = &track;
    button.onClick.Add([target, isOn] {
        if (UIToggleSwitch* toggleSwitch = target.Get()) toggleSwitch->SetValue(!isOn);
    });
    auto& animated = object.AddComponent<UISystems::AnimatedElement>();
    animated.duration = 0.08f;
    return button;
}

// A row of the panel: badge with icon, caption, and the switch at the right end.
UIToggleSwitch& SwitchRow(Engine::World& world, GameObject& card, const RowLook& look, float y) {
    const std::string key = look.key;
    GameObject& row = UiStyle::Panel(world, card, key + "Row", Top, {0.0f, y}, {RowWidth, 132.0f}, RowTint, 40.0f).GetGameObject();
    Engine::Image& badge = UiStyle::Panel(world, row, key + "Badge", Left, {78.0f, 0.0f}, glm::vec2(96.0f), look.badge, 48.0f);
    Engine::Image& icon = UiStyle::Panel(world, badge.GetGameObject(), "Icon", Centre, {0.0f, 0.0f}, glm::vec2(72.0f), UiStyle::White, 0.0f);
    icon.sprite = Icon(key + "Icon", look.icon);
    Engine::Text& caption =
        UiStyle::Label(world, row, key + "Caption", look.caption, Left, {350.0f, 0.0f}, {380.0f, 120.0f}, 62.0f, UiStyle::Ink);
    caption.alignment = Engine::Alignment::MiddleLeft;

    GameObject& holder = world.CreateObject(key + "Switch", &row);
    UiStyle::Place(holder, Right, {-28.0f - SwitchSize.x * 0.5f, 0.0f}, SwitchSize);
    auto& group = holder.AddComponent<UISystems::UIToggleGroup>();
    auto& toggleSwitch = holder.AddComponent<UIToggleSwitch>();
    // Both pictures are built showing; the first to come up stays and the other steps aside
    // until the panel sets the saved value.
    Engine::Button& on = SwitchPicture(world, holder, key + "OnButton", true, group, &toggleSwitch);
    Engine::Button& off = SwitchPicture(world, holder, key + "OffButton", false, group, &toggleSwitch);
    toggleSwitch.ToggleOn = on.GetGameObject().GetComponent<UISystems::UIToggle>();
    toggleSwitch.ToggleOff = off.GetGameObject().GetComponent<UISystems::UIToggle>();
    return toggleSwitch;
}

// A number field: a white well with a thin rim, its text centred, a hint while it is empty.
Engine::InputField& NumberField(Engine::World& world, GameObject& card, const std::string& name,
                                const std::string& caption, const std::string& unit, float y, int characterLimit) {
    GameObject& row = world.CreateObject(name + "Row", &card);
    UiStyle::Place(row, Top, {0.0f, y}, {RowWidth, 120.0f});
    Engine::Text& label = UiStyle::Label(world, row, name + "Caption", caption, Left, {210.0f, 0.0f}, {400.0f, 110.0f}, 56.0f, UiStyle::Ink);
    label.alignment = Engine::Alignment::MiddleLeft;

    const glm::vec2 wellSize{290.0f, 108.0f};
    // The wells line up under the switches, with room on their right for a unit.
    const float wellX = RowWidth * 0.5f - 120.0f - wellSize.x * 0.5f;
    GameObject& rim = UiStyle::Panel(world, row, name + "Rim", Centre, {wellX, 0.0f}, wellSize, UiStyle::ToolEdge, 30.0f).GetGameObject();
    GameObject& well = world.CreateObject(name, &rim);
    UiStyle::Place(well, Centre, {0.0f, 0.0f}, wellSize - glm::vec2(10.0f));
    auto& face = well.AddComponent<Engine::Image>();
    face.color = UiStyle::White;
    face.sprite = UiStyle::Rounded(26.0f);
    Engine::Text& text = UiStyle::Label(world, well, "Text", "", Centre, {0.0f, 0.0f}, wellSize - glm::vec2(24.0f, 10.0f), 60.0f, UiStyle::Ink);
    Engine::Text& hint = UiStyle::Label(world, well, "Hint", "0", Centre, {0.0f, 0.0f}, wellSize - glm::vec2(24.0f, 10.0f), 60.0f,
                                  glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.55f));
    if (!unit.empty()) {
        Engine::Text& unitLabel =
            UiStyle::Label(world, row, name + "Unit", unit, Right, {-60.0f, 0.0f}, {110.0f, 110.0f}, 50.0f, Muted);
        unitLabel.alignment = Engine::Alignment::MiddleCenter;
    }

    auto& field = well.AddComponent<Engine::InputField>();
    field.contentType = Engine::InputContentType::IntegerNumber;
    field.characterLimit = characterLimit;
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

// Testers reveal the test object with a quick run of taps on the panel's title. The title is a
// button that does nothing else, so the run is only taps; nothing tells a player it is there.
void TesterTrigger(Engine::World& world, GameObject& card) {
    Engine::Image& hit = UiStyle::Panel(world, card, "SettingsTitleButton", Top, {0.0f, -120.0f}, {700.0f, 140.0f},
                                  glm::vec4(0.0f), 0.0f, true);
    auto& button = hit.GetGameObject().AddComponent<Engine::Button>();
    Engine::Image& plate =
        UiStyle::Panel(world, card, "TestObject", TopLeft, {140.0f, -56.0f}, {210.0f, 64.0f}, UiStyle::Ribbon, 32.0f);
    UiStyle::Label(world, plate.GetGameObject(), "TestObjectText", "Test build", Centre, {0.0f, 0.0f}, {210.0f, 64.0f},
             34.0f);
    auto& trigger = card.AddComponent<UISystems::SecretClickTrigger>();
    trigger.btnActive = &button;
    trigger.testObject = &plate.GetGameObject();
}

} // namespace

void SettingsScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    // A tap on the dimmed board around the card closes the panel, as Close does; the card itself
    // takes the taps that miss its controls, so they close nothing.
    Engine::Image& backdrop = UiStyle::Backdrop(world, group, UiStyle::Dim);
    auto& closer = backdrop.GetGameObject().AddComponent<Engine::Button>();
    closer.normalTint = closer.pressedTint = closer.disabledTint = glm::vec4(1.0f);
    closer.onClick.Add(ScreenKit::Call(ui, &UIManager::CloseSettings));
    GameObject& card =
        UiStyle::Panel(world, group, "Panel", Centre, {0.0f, 0.0f}, CardSize, UiStyle::Card, 64.0f, true).GetGameObject();
    ScreenKit::PopIn(card, 0.0f);
    UiStyle::Label(world, card, "SettingsTitle", "Settings", Top, {0.0f, -120.0f}, {700.0f, 140.0f}, 100.0f, UiStyle::Ink);
    TesterTrigger(world, card);
    ScreenKit::ColourRow(world, card, {0.0f, CardSize.y * 0.5f - 212.0f}, 58.0f, {30.0f, 30.0f});

    const RowLook rows[] = {
        {"Music", "Music", UiStyle::Ribbon, &MusicIcon},
        {"Sound", "Sound", UiStyle::Again, &SoundIcon},
        {"Vibration", "Vibration", UiStyle::Tool, &VibrationIcon},
        {"Symbols", "Symbols", UiStyle::Ink, &SymbolsIcon},
    };
    UIToggleSwitch& music = SwitchRow(world, card, rows[0], -320.0f);
    UIToggleSwitch& sound = SwitchRow(world, card, rows[1], -472.0f);
    UIToggleSwitch& haptic = SwitchRow(world, card, rows[2], -624.0f);
    UIToggleSwitch& symbols = SwitchRow(world, card, rows[3], -776.0f);

    // The light vibration's tuning: what the phone does for the taps players feel most often.
    UiStyle::Panel(world, card, "Divider", Top, {0.0f, -894.0f}, {RowWidth, 6.0f}, RowTint, 3.0f);
    UiStyle::Label(world, card, "LightVibrationTitle", "Light vibration", Top, {0.0f, -962.0f}, {RowWidth, 90.0f}, 58.0f, Muted);
    // A 32-bit number with its sign fits in 11 characters; the duration shown may be 64-bit.
    Engine::InputField& amplitude = NumberField(world, card, "AmplitudeInput", "Strength", "", -1072.0f, 11);
    Engine::InputField& duration = NumberField(world, card, "DurationInput", "Length", "ms", -1204.0f, 20);

    auto& setting = group.AddComponent<UISystems::UISetting>();
    setting._toggleSwitchMusic = &music;
    setting._toggleSwitchSound = &sound;
    setting._toggleSwitchHaptic = &haptic;
    setting._toggleSwitchSymbols = &symbols;
    setting._inputAmplitude = &amplitude;
    setting._inputDuration = &duration;

    // Under Save: what the fields take, once one of them was refused.
    setting.vibrationHint = &UiStyle::Label(world, card, "VibrationHint", "", Top, {0.0f, -1461.0f}, {840.0f, 80.0f}, 38.0f,
                                            UiStyle::RibbonEdge);

    Engine::Ref<UISystems::UISetting> panel = &setting;
    UiStyle::RaisedButton(world, card, "SaveVibrationButton", "Save", Top, {0.0f, -1342.0f}, {380.0f, 130.0f}, UiStyle::Go,
                    UiStyle::GoEdge, [panel] {
                        if (UISystems::UISetting* target = panel.Get()) target->SaveVibration();
                    });
    UiStyle::RaisedButton(world, card, "CloseSettingsButton", "Close", {0.5f, 0.0f}, {0.0f, 110.0f}, {460.0f, 150.0f},
                    UiStyle::Tool, UiStyle::ToolEdge, ScreenKit::Call(ui, &UIManager::CloseSettings));
}

} // namespace Sortwell
