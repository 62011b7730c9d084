/*
 * Creates one object per service in the given world, each holding a single component, and gives
 * the audio manager its sound table before returning.
 */
#include "content/SceneServices.h"

#include "content/SoundTable.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"

namespace Sortwell {

void SceneServices::Build(Engine::World& world) {
    Engine::GameObject& audio = world.CreateObject("Audio_Manager");
    auto& audioManager = audio.AddComponent<Audio_Manager>();
    audioManager.sounds = SoundTable::Build();
    audioManager.playStartRandom = false;

    world.CreateObject("Vibration_Manager").AddComponent<Vibration_Manager>();
}

} // namespace Sortwell
