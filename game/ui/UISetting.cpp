#include "game/ui/UISetting.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/UIManager.h"

namespace UISystems {

namespace {

// A whole number in the 32-bit range, written in decimal with an optional sign; the blanks a
// player may leave around it are allowed. Anything else is not a number.
std::optional<int> ParseWhole(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    // from_chars takes a minus but not a plus.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

void UISetting::Awake() {
    UIManager::onSettingsSet.Assign(*this, [this] { OpenSetting(); });
}

void UISetting::Start() {
    Sortwell::Audio_Manager* audio = Sortwell::Audio_Manager::instance.Get();
    Sortwell::Vibration_Manager* vibration = Sortwell::Vibration_Manager::instance.Get();
    if (audio) audio->GetData();
    if (vibration) vibration->GetData();
    // The saved choices are shown before anyone listens to the switches, so bringing the
    // panel up neither writes them back nor buzzes the phone. Without a manager a switch
    // keeps the value it has.
    if (UIToggleSwitch* sound = _toggleSwitchSound.Get()) sound->SetValue(audio ? !audio->soundMute : sound->value);
    if (UIToggleSwitch* music = _toggleSwitchMusic.Get()) music->SetValue(audio ? !audio->musicMute : music->value);
    if (UIToggleSwitch* haptic = _toggleSwitchHaptic.Get())
        haptic->SetValue(vibration ? vibration->IsVibration : haptic->value);
    IsSymbolsShown = PlayerPrefsManager::GetSymbolsState() == 1;
    if (UIToggleSwitch* symbols = _toggleSwitchSymbols.Get()) symbols->SetValue(IsSymbolsShown);
    Init();
}

void UISetting::Update() {
    if (GetWorld().Service<Engine::Input>().IsKeyPressed(Engine::Key::Escape)) CloseOnEscape();
}

void UISetting::CloseOnEscape() {
    if (UIManager::gameState != GameState::SETTINGS) return;
    UIManager* manager = UIManager::instance.Get();
    if (!manager) return;
    // A field being edited ends its edit first, as a tap elsewhere would end it, so it does not
    // go on taking keys behind the closed panel.
    if (Engine::EventSystem* events = GetWorld().FindService<Engine::EventSystem>()) events->SetFocusedField(nullptr);
    manager->CloseSettings();
}

void UISetting::Init() {
    if (UIToggleSwitch* haptic = _toggleSwitchHaptic.Get())
        Subscribe(haptic->OnChangeValue, [this](bool on) { UpdateVibration(on); });
    if (UIToggleSwitch* sound = _toggleSwitchSound.Get())
        Subscribe(sound->OnChangeValue, [this](bool on) { UpdateSound(on); });
    if (UIToggleSwitch* music = _toggleSwitchMusic.Get())
        Subscribe(music->OnChangeValue, [this](bool on) { UpdateMusic(on); });
    if (UIToggleSwitch* symbols = _toggleSwitchSymbols.Get())
        Subscribe(symbols->OnChangeValue, [this](bool on) { UpdateSymbols(on); });
}

void UISetting::UpdateSymbols(bool on) {
    IsSymbolsShown = on;
    PlayerPrefsManager::SetSymbolsState(on ? 1 : 0);
}

void UISetting::OpenSetting() {
    ShowVibration();
    ShowHint("");
}

void UISetting::ShowVibration() {
    const Engine::HapticsService& haptics = GetWorld().Service<Engine::Haptics>().Service();
    if (Engine::InputField* amplitude = _inputAmplitude.Get())
        amplitude->SetText(std::to_string(haptics.LightImpactAmplitude()));
    if (Engine::InputField* duration = _inputDuration.Get())
        duration->SetText(std::to_string(haptics.LightImpactDuration()));
}

void UISetting::ShowHint(const std::string& text) {
    if (Engine::Text* hint = vibrationHint.Get()) hint->text = text;
}

void UISetting::SaveVibration() {
    Engine::HapticsService& haptics = GetWorld().Service<Engine::Haptics>().Service();
    Engine::InputField* amplitudeField = _inputAmplitude.Get();
    if (!amplitudeField) return;
    // A refused value is not left standing in the field, where it would read as saved.
    const std::string keptAmplitude = std::to_string(haptics.LightImpactAmplitude());
    std::optional<int> amplitude = ParseWhole(amplitudeField->text);
    if (!amplitude) {
        Engine::Log::Error("Settings: light vibration strength \"" + amplitudeField->text +
                           "\" is not a whole number; nothing saved, keeping " + keptAmplitude);
    } else {
        haptics.SetLightImpactAmplitude(*amplitude);
    }
    if (!amplitude || haptics.LightImpactAmplitude() != *amplitude) {
        amplitudeField->SetText(keptAmplitude);
        ShowHint(AmplitudeRangeHint);
        return;
    }

    Engine::InputField* durationField = _inputDuration.Get();
    if (!durationField) return;
    const std::string keptDuration = std::to_string(haptics.LightImpactDuration());
    std::optional<int> duration = ParseWhole(durationField->text);
    if (!duration) {
        Engine::Log::Error("Settings: light vibration length \"" + durationField->text +
                           "\" is not a whole number of milliseconds; keeping " + keptDuration + " ms");
    } else {
        haptics.SetLightImpactDuration(static_cast<std::int64_t>(*duration));
    }
    if (!duration || haptics.LightImpactDuration() != static_cast<std::int64_t>(*duration)) {
        durationField->SetText(keptDuration);
        ShowHint(DurationRangeHint);
        return;
    }
    ShowHint("");
}

void UISetting::UpdateVibration(bool on) {
    if (Sortwell::Vibration_Manager* vibration = Sortwell::Vibration_Manager::instance.Get())
        vibration->SetVibration(on);
}

// The audio manager's switches take the muted flag: the opposite of the panel's "on".
void UISetting::UpdateSound(bool on) {
    if (Sortwell::Audio_Manager* audio = Sortwell::Audio_Manager::instance.Get()) audio->SwitchStateSound(!on);
}

void UISetting::UpdateMusic(bool on) {
    if (Sortwell::Audio_Manager* audio = Sortwell::Audio_Manager::instance.Get()) audio->SwitchStateMusic(!on);
}

} // namespace UISystems
