#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/services/Audio_Manager.h"

namespace Sortwell {

// The audio manager's sound table: one record for every sound the game asks for by name, and
// the one music record.
class SoundTable {
public:
    static inline const std::string MusicName = "Music";

    // Fresh records (the manager gives each its own source); the clips are shared.
    static std::vector<std::shared_ptr<Sound>> Build();
    // Every name the board and the screens ask the audio manager for.
    static const std::vector<std::string>& SoundNames();
};

} // namespace Sortwell
