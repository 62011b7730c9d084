#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell::Apps {

// Finds the UI element a command line names: "Name", or "Parent/Name" where several elements
// share a name. An active element wins over an inactive one of the same name.
class UiLookup {
public:
    static Engine::GameObject* Find(Engine::World& world, const std::string& key) {
        std::string parentName;
        std::string name = key;
        if (const size_t slash = key.rfind('/'); slash != std::string::npos) {
            parentName = key.substr(0, slash);
            name = key.substr(slash + 1);
        }
        Engine::GameObject* inactive = nullptr;
        Engine::GameObject* found = nullptr;
        auto visit = [&](auto& self, Engine::GameObject& object) -> void {
            if (found) return;
            if (object.name == name && object.GetComponent<Engine::RectTransform>() &&
                (parentName.empty() || (object.Parent() && object.Parent()->name == parentName))) {
                if (object.IsActiveInHierarchy()) {
                    found = &object;
                    return;
                }
                if (!inactive) inactive = &object;
            }
            for (Engine::GameObject* child : object.Children()) self(self, *child);
        };
        for (Engine::GameObject* root : world.Roots()) visit(visit, *root);
        return found ? found : inactive;
    }
};

} // namespace Sortwell::Apps
