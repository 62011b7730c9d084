/*
 * Pins down the string keys and defaults behind the static preference accessors by reading the
 * same store directly. Each test creates a World first, because the static calls are handed no
 * store and reach the StoreService of that world. One test reads an untouched store, the other
 * saves through the accessors and compares the results with raw reads.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "game/state/PlayerPrefsManager.h"

using UISystems::PlayerPrefsManager;
using UISystems::TYPELEVEL;

TEST(PlayerPrefsManager, AFreshInstallReadsTheDefaultsAndWritesNothing) {
    Engine::World world;
    int writes = 0;
    // Counts store writes, so a getter that saved its default while reading would leave a non-zero
    // count at the end.
    world.Service<Engine::StoreService>().onWrite.Add([&](const std::string&, int) { ++writes; });
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), -1);
    EXPECT_EQ(PlayerPrefsManager::GetItemUnlockedState(0), 0);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(TYPELEVEL::First), 0);
    EXPECT_EQ(writes, 0);
}

TEST(PlayerPrefsManager, KeysAreSharedWithDirectAccess) {
    Engine::World world;
    auto& store = world.Service<Engine::StoreService>().Store();
    PlayerPrefsManager::SetItemUnlockedState(3, 1);
    EXPECT_EQ(PlayerPrefsManager::GetItemUnlockedState(3), 1);
    // Key 30 begins with the same text as key 3, so this shows that unlocking one item does not
    // leak into the other.
    EXPECT_EQ(PlayerPrefsManager::GetItemUnlockedState(30), 0);
    EXPECT_EQ(store.GetInt("ITEMUNLOCKED3", 0), 1);

    PlayerPrefsManager::SaveLevel(TYPELEVEL::LEVEL, 7);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 7);
    EXPECT_EQ(store.GetInt("LEVEL", 0), 7);

    const std::pair<TYPELEVEL, const char*> counters[] = {{TYPELEVEL::LEVELEnergy, "LEVELEnergy"},
                                                          {TYPELEVEL::LEVELHp, "LEVELHp"},
                                                          {TYPELEVEL::LEVELDmg, "LEVELDmg"},
                                                          {TYPELEVEL::LEVELIncome, "LEVELIncome"},
                                                          {TYPELEVEL::First, "First"}};
    // The value rises from 10 to 14 over the five counters, so a save that landed under another
    // counter's key would show as a mismatch.
    int value = 10;
    for (auto [kind, key] : counters) {
        PlayerPrefsManager::SaveLevel(kind, value);
        EXPECT_EQ(store.GetInt(key, 0), value) << key;
        ++value;
    }
    PlayerPrefsManager::SaveCoins(25);
    PlayerPrefsManager::SetSoundState(0);
    PlayerPrefsManager::SetMusicState(0);
    PlayerPrefsManager::SetVibrationState(2);
    EXPECT_EQ(store.GetInt("COINS", 0), 25);
    // The fallback 1 differs from the saved 0, so a missing key cannot pass for a saved one.
    EXPECT_EQ(store.GetInt("SOUNDS", 1), 0);
    EXPECT_EQ(store.GetInt("MUSICS", 1), 0);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 2);
}
