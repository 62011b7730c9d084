#pragma once
#include <string>

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Sortwell::Apps {

// Finds the UI element a command line names: "Name"; "Parent/Name" where several elements share
// a name, with as many ancestors as it takes ("UpgradeEnergyButton/Face/PriceTag/Price"); and
// "Path[N]" for the N-th of elements that share even the path, counted from 1 in hierarchy
// order. These are the keys of the runner's `ui` map. An active element wins over an inactive
// one of the same name.
class UiLookup {
public:
    static Engine::GameObject* Find(Engine::World& world, const std::string& key);
};

} // namespace Sortwell::Apps
