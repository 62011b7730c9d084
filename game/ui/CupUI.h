#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace UISystems {

// One level cup of the menu's column: its number and one of three looks.
class CupUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> completedSkin;
    Engine::Ref<Engine::GameObject> currentOutline;
    Engine::Ref<Engine::GameObject> lockedSkin;

    // Wide, so the cups above a counter at the top of the int range still count on.
    void SetLevel(std::int64_t levelNumber);
    // A completed cup hides its number: the look says all there is to say.
    void SetCompletedSkin();
    void SetCurrentSkin();
    void SetLockedSkin();

private:
    void ShowSkins(bool completed, bool current, bool locked);
};

} // namespace UISystems
