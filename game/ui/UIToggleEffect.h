#pragma once
#include "engine/core/Component.h"

namespace UISystems {

// What a toggle shows and hides instead of its own object, when it has one. The plain effect
// turns its own object on and off; a subclass may fade, slide or recolour instead.
class UIToggleEffect : public Engine::Component {
public:
    virtual void Visable();
    virtual void Disable();
};

} // namespace UISystems
