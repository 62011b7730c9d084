#pragma once
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace UISystems {

// The level-like counters kept on the device. A value's key is its name spelled exactly as
// here, so LEVEL and the "LEVEL" key address the same stored value.
enum class TYPELEVEL : int { LEVEL = 0, LEVELEnergy = 1, LEVELHp = 2, LEVELDmg = 3, LEVELIncome = 4, First = 5 };

const char* KeyOf(TYPELEVEL value);

// The one place that knows the saved keys and their defaults. Every call acts on the device
// store of the running world at once; there is no flush to ask for.
class PlayerPrefsManager {
public:
    static inline const std::string COINSKEY = "COINS";
    static inline const std::string ITEMUNLOCKEDKEY = "ITEMUNLOCKED";
    static inline const std::string SOUNDKEY = "SOUNDS";
    static inline const std::string MUSICKEY = "MUSICS";
    static inline const std::string VIBRATION = "VIBRATION";
    static inline const std::string SYMBOLSKEY = "SYMBOLS";
    static inline const std::string LEVELKEY = "LEVEL";
    static inline const std::string LEVELEnergyKEY = "LEVELEnergy";
    static inline const std::string LEVELHpKEY = "LEVELHp";
    static inline const std::string LEVELDmgKEY = "LEVELDmg";
    static inline const std::string LEVELIncomeKEY = "LEVELIncome";

    // -1 means the balance was never saved.
    static int GetCoins();
    static void SaveCoins(int coinsAmount);
    // 1 = unlocked; anything else counts as locked.
    static int GetItemUnlockedState(int itemIndex);
    static void SetItemUnlockedState(int itemIndex, int state);
    static int GetSoundState();
    static void SetSoundState(int state);
    static int GetMusicState();
    static void SetMusicState(int state);
    static int GetVibrationState();
    static void SetVibrationState(int state);
    // The colour-blind aid's shapes on cups and trays: 1 = shown; off on a fresh install.
    static int GetSymbolsState();
    static void SetSymbolsState(int state);
    static int GetLevel();
    static void SaveLevel(int level);
    static int GetLevel(TYPELEVEL tYPELEVEL);
    static void SaveLevel(TYPELEVEL tYPELEVEL, int level);

    // Saves every value in one write, or none of them: false (with an error line) when the
    // store cannot keep them, and then nothing has changed. A purchase saves the coins and what
    // they bought this way, so no crash, kill or full disk can keep one without the other.
    static bool SaveTogether(const std::vector<Engine::KeyValueStore::Entry>& entries);
    static std::string ItemKey(int itemIndex);

    // Direct access by key, for the few places that read or write a key of their own.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
};

} // namespace UISystems
