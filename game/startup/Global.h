#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/Audio_Manager.h"

namespace Sortwell {

// Keeps one object alive for the whole run: whatever sits on or under the holder survives every
// scene change. A holder brought in by a later scene finds the first one in place and removes
// itself with everything under it.
class Global : public Engine::Component {
public:
    static inline Engine::Ref<Global> instance;
    static inline bool IsInitialized = false;
    // The audio manager that lives under the holder; kept for the scene's wiring only.
    Engine::Ref<Audio_Manager> audio_Manager;

    void Init();

protected:
    void Awake() override;
};

} // namespace Sortwell
