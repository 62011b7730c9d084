#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISetting.h"

namespace UiKit {

constexpr float Frame = 1.0f / 60.0f;

// The seven screen groups in the order the UI manager keeps them.
enum Group { Menu, Game, LevelComplete, Gameover, Settings, Tutorial, Loading, GroupCount };
inline const char* GroupName(int group) {
    static const char* names[] = {"MENU", "GAME", "LEVELCOMPLETE", "GAMEOVER", "SETTINGS", "TUTORIAL", "LOADING"};
    return names[group];
}

// A minimal interface: one canvas with the seven groups, the four coin labels, the level
// caption, the progress bar, a shop panel and one completion effect, wired to a UI manager.
struct Screens {
    UISystems::UIManager* ui = nullptr;
    std::array<Engine::CanvasGroup*, GroupCount> groups{};
    Engine::Text* menuCoins = nullptr;
    Engine::Text* gameCoins = nullptr;
    Engine::Text* shopCoins = nullptr;
    Engine::Text* levelCompleteCoins = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::Slider* progressBar = nullptr;
    Engine::GameObject* shop = nullptr;
    Engine::ParticleEffect* effect = nullptr;

    // Groups that take the pointer right now (set at once by the show and hide operations).
    std::vector<std::string> Interactable() const {
        std::vector<std::string> names;
        for (int g = 0; g < GroupCount; ++g)
            if (groups[g]->interactable && groups[g]->blocksPointer) names.push_back(GroupName(g));
        return names;
    }
    // Groups at full opacity (after the fades have run).
    std::vector<std::string> Opaque() const {
        std::vector<std::string> names;
        for (int g = 0; g < GroupCount; ++g)
            if (groups[g]->alpha > 0.99f) names.push_back(GroupName(g));
        return names;
    }
};

struct ScreensOptions {
    float timerLoading = 0.0f;
    bool withShopCoins = true;
};

inline Engine::Text& MakeLabel(Engine::World& world, Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>();
    return object.AddComponent<Engine::Text>();
}

// Builds the interface as one build, the way a scene does: every field is set before the
// manager wakes.
inline Screens BuildScreens(Engine::World& world, ScreensOptions options = {}) {
    Screens s;
    world.Build([&] {
        Engine::GameObject& root = world.CreateObject("UI");
        root.AddComponent<Engine::Canvas>();
        for (int g = 0; g < GroupCount; ++g) {
            Engine::GameObject& object = world.CreateObject(GroupName(g), &root);
            object.AddComponent<Engine::RectTransform>();
            s.groups[g] = &object.AddComponent<Engine::CanvasGroup>();
        }
        s.menuCoins = &MakeLabel(world, s.groups[Menu]->GetGameObject(), "MenuCoins");
        s.gameCoins = &MakeLabel(world, s.groups[Game]->GetGameObject(), "GameCoins");
        s.levelCompleteCoins = &MakeLabel(world, s.groups[LevelComplete]->GetGameObject(), "LevelCompleteCoins");
        s.levelText = &MakeLabel(world, s.groups[Game]->GetGameObject(), "LevelText");
        s.shop = &world.CreateObject("ShopPanel", &root);
        s.shop->AddComponent<Engine::RectTransform>();
        if (options.withShopCoins) s.shopCoins = &MakeLabel(world, *s.shop, "ShopCoins");
        s.shop->SetActive(false);
        Engine::GameObject& bar = world.CreateObject("ProgressBar", &s.groups[Game]->GetGameObject());
        bar.AddComponent<Engine::RectTransform>();
        s.progressBar = &bar.AddComponent<Engine::Slider>();
        s.effect = &world.CreateObject("Confetti").AddComponent<Engine::ParticleEffect>();

        auto& ui = world.CreateObject("UIManager").AddComponent<UISystems::UIManager>();
        ui.MENU = s.groups[Menu];
        ui.GAME = s.groups[Game];
        ui.LEVELCOMPLETE = s.groups[LevelComplete];
        ui.GAMEOVER = s.groups[Gameover];
        ui.SETTINGS = s.groups[Settings];
        ui.TUTORIAL = s.groups[Tutorial];
        ui.LOADING = s.groups[Loading];
        ui.shopManager = s.shop;
        ui.menuCoinsText = s.menuCoins;
        ui.gameCoinsText = s.gameCoins;
        ui.shopCoinsText = s.shopCoins;
        ui.levelCompleteCoinsText = s.levelCompleteCoins;
        ui.levelText = s.levelText;
        ui.progressBar = s.progressBar;
        ui.timerLoading = options.timerLoading;
        ui.effectCompletes.push_back(s.effect);
        s.ui = &ui;
    });
    return s;
}

// An audio manager with the interface's sounds; every voice started is noted by clip name.
// It survives scene loads, as the game's does.
inline Sortwell::Audio_Manager& BuildAudio(Engine::World& world, std::vector<std::string>& played) {
    Sortwell::Audio_Manager* manager = nullptr;
    world.Build([&] {
        Engine::GameObject& object = world.CreateObject("Audio");
        object.MarkPersistent();
        manager = &object.AddComponent<Sortwell::Audio_Manager>();
        for (const char* name : {"Click", "Level_Complete", "Game_Over"}) {
            auto sound = std::make_shared<Sortwell::Sound>();
            sound->name = name;
            sound->Clip = Engine::AudioClip::Silent(name, 0.2f);
            manager->sounds.push_back(sound);
        }
    });
    world.Service<Engine::AudioSystem>().onPlay.Add(
        [&played](const Engine::AudioClip& clip, bool) { played.push_back(clip.name); });
    return *manager;
}

// Installs a recording haptics service and a vibration manager; returns the recorder.
inline Engine::NullHaptics& BuildVibration(Engine::World& world) {
    auto service = std::make_unique<Engine::NullHaptics>();
    Engine::NullHaptics& haptics = *service;
    world.Service<Engine::Haptics>().SetService(std::move(service));
    Engine::GameObject& object = world.CreateObject("Vibration");
    object.MarkPersistent();
    object.AddComponent<Sortwell::Vibration_Manager>();
    return haptics;
}

} // namespace UiKit
