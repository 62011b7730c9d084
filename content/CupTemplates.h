#pragma once
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// The cup templates. A cup's root carries the Cup, a collider tagged "Cup" (taps on it give
// feedback) and two looks: "Cover" (hidden cup, no colour showing) and "Look" (the cup itself,
// material slot 0 the rim, slot 1 the colour).
class CupTemplates {
public:
    // The cup of one colour; its colour slot holds `colorMaterial`.
    static Engine::Template ForColor(TypeColor color, Engine::MaterialPtr colorMaterial);
    // One per TypeColor value (`none` included), indexed by the value, coloured from `materials`.
    static std::vector<Engine::Template> All(const std::vector<Engine::MaterialPtr>& materials);
    // The authoring-mode cup: neutral until SetColor puts the colour into slot 1.
    static Engine::Template Neutral();
};

} // namespace Sortwell
