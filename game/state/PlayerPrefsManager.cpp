/*
 * Maps each saved value to a string key and passes it to the key-value store. The named getters
 * and setters all go through GetInt and SetInt, which look up the current world on every call, so
 * no value or store is cached here. SaveTogether goes to the store itself, because its entries
 * must succeed or fail as one. With no world running, reads give their default and writes are
 * dropped, each with an error line.
 */
#include "game/state/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"

namespace UISystems {

const char* KeyOf(TYPELEVEL value) {
    switch (value) {
    case TYPELEVEL::LEVEL: return "LEVEL";
    case TYPELEVEL::LEVELEnergy: return "LEVELEnergy";
    case TYPELEVEL::LEVELHp: return "LEVELHp";
    case TYPELEVEL::LEVELDmg: return "LEVELDmg";
    case TYPELEVEL::LEVELIncome: return "LEVELIncome";
    case TYPELEVEL::First: return "First";
    }
    // Reached only by a number cast to the enum from outside its range; such a value shares the
    // key of LEVEL.
    return "LEVEL";
}

int PlayerPrefsManager::GetInt(const std::string& key, int defaultValue) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("Saved value " + key + " read with no game running; using its default");
        return defaultValue;
    }
    return world->Service<Engine::StoreService>().Store().GetInt(key, defaultValue);
}

void PlayerPrefsManager::SetInt(const std::string& key, int value) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("Saved value " + key + " written with no game running; not saved");
        return;
    }
    world->Service<Engine::StoreService>().Store().SetInt(key, value);
}

bool PlayerPrefsManager::SaveTogether(const std::vector<Engine::KeyValueStore::Entry>& entries) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("Saved values written with no game running; not saved");
        return false;
    }
    // The store's answer decides the result: only a refused write goes on to build the error line.
    if (world->Service<Engine::StoreService>().Store().SetInts(entries)) return true;
    std::string keys;
    // The separator is left out before the first key, so COINS and ITEMUNLOCKED3 give "COINS,
    // ITEMUNLOCKED3".
    for (const auto& entry : entries) keys += (keys.empty() ? "" : ", ") + entry.key;
    Engine::Log::Error("Saved values " + keys + " could not be written; nothing of them was changed");
    return false;
}

// Must build the same key as the two item methods below, such as ITEMUNLOCKED3 for index 3;
// otherwise an unlock saved through SaveTogether would not be read back.
std::string PlayerPrefsManager::ItemKey(int itemIndex) { return ITEMUNLOCKEDKEY + std::to_string(itemIndex); }

// A default of 0 would make a balance spent to nothing look like one never saved.
int PlayerPrefsManager::GetCoins() { return GetInt(COINSKEY, -1); }
void PlayerPrefsManager::SaveCoins(int coinsAmount) { SetInt(COINSKEY, coinsAmount); }

int PlayerPrefsManager::GetItemUnlockedState(int itemIndex) {
    return GetInt(ITEMUNLOCKEDKEY + std::to_string(itemIndex), 0);
}
void PlayerPrefsManager::SetItemUnlockedState(int itemIndex, int state) {
    SetInt(ITEMUNLOCKEDKEY + std::to_string(itemIndex), state);
}

// Sound, music and vibration default to 1, so a device with nothing saved starts with them
// switched on.
int PlayerPrefsManager::GetSoundState() { return GetInt(SOUNDKEY, 1); }
void PlayerPrefsManager::SetSoundState(int state) { SetInt(SOUNDKEY, state); }
int PlayerPrefsManager::GetMusicState() { return GetInt(MUSICKEY, 1); }
void PlayerPrefsManager::SetMusicState(int state) { SetInt(MUSICKEY, state); }
int PlayerPrefsManager::GetVibrationState() { return GetInt(VIBRATION, 1); }
void PlayerPrefsManager::SetVibrationState(int state) { SetInt(VIBRATION, state); }
int PlayerPrefsManager::GetSymbolsState() { return GetInt(SYMBOLSKEY, 0); }
void PlayerPrefsManager::SetSymbolsState(int state) { SetInt(SYMBOLSKEY, state); }

int PlayerPrefsManager::GetLevel() { return GetInt(LEVELKEY, 0); }
void PlayerPrefsManager::SaveLevel(int level) { SetInt(LEVELKEY, level); }
int PlayerPrefsManager::GetLevel(TYPELEVEL tYPELEVEL) { return GetInt(KeyOf(tYPELEVEL), 0); }
void PlayerPrefsManager::SaveLevel(TYPELEVEL tYPELEVEL, int level) { SetInt(KeyOf(tYPELEVEL), level); }

} // namespace UISystems
