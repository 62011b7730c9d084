#pragma once
#include "engine/core/Component.h"

namespace UISystems {

// The settings panel. Before its first frame it has the audio and vibration managers reload the
// player's saved switches, which is also what starts the music when it is switched on.
class UISetting : public Engine::Component {
protected:
    void Start() override;
};

} // namespace UISystems
