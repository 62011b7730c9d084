#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/UIToggleSwitch.h"

namespace UISystems {

// The settings panel: switches for vibration, sound effects and music wired to the vibration
// and audio managers, a switch for the colours' shape marks, and two fields that show and store the light vibration's strength and
// length on the haptics service.
class UISetting : public Engine::Component {
public:
    Engine::Ref<UIToggleSwitch> _toggleSwitchHaptic;
    Engine::Ref<UIToggleSwitch> _toggleSwitchSound;
    Engine::Ref<UIToggleSwitch> _toggleSwitchMusic;
    Engine::Ref<UIToggleSwitch> _toggleSwitchSymbols;
    Engine::Ref<Engine::InputField> _inputAmplitude;
    Engine::Ref<Engine::InputField> _inputDuration;
    // Names the values the two fields take after one of them was refused; empty otherwise.
    Engine::Ref<Engine::Text> vibrationHint;

    static constexpr const char* AmplitudeRangeHint = "Strength: a whole number, 0 to 2147483647";
    static constexpr const char* DurationRangeHint = "Length: whole ms, 0 to 2147483647";

    // Called each time the panel is opened.
    void OpenSetting();
    // Writes the haptics service's light-impact amplitude and duration (ms) into the fields.
    void ShowVibration();
    // Stores the two fields on the haptics service, amplitude first. A field that does not hold
    // a whole number in the 32-bit range, or whose number the service refuses, stops the save
    // there: what was stored before it stays, the field shows the kept value again and the hint
    // names the values it takes.
    void SaveVibration();
    void UpdateVibration(bool on);
    void UpdateSound(bool on);
    void UpdateMusic(bool on);
    // Shows or hides the shape marks of the colours on the board, and saves the choice.
    void UpdateSymbols(bool on);

    // Whether the board marks every cup and tray with its colour's shape. Process-wide, like the
    // saved switches it mirrors: set from the saved choice when a settings panel starts.
    static inline bool IsSymbolsShown = false;

    // Escape closes the open panel, as its Close button does.
    void CloseOnEscape();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Init();
    void ShowHint(const std::string& text);
};

} // namespace UISystems
