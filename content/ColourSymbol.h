#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

class Cup;
class Tray;

// The colour-blind aid on the board: while the settings' "Symbols" switch is on, a cup shows
// its colour's shape in its mouth and a tray shows it on every seat, so colours can be told
// apart without hue. The marks hang under the object's shown look, so a hidden cup or tray
// gives nothing away before it is revealed.
class ColourSymbol : public Engine::Component {
public:
    Engine::Ref<Cup> cup;   // one of the two is set: whose colour the marks show
    Engine::Ref<Tray> tray;
    Engine::Ref<Engine::GameObject> markParent;
    std::vector<glm::vec3> places; // where the marks stand, in markParent's space
    float size = 0.3f;             // across a mark, in world units

    // The flat shape of a colour, one unit across, lying on y = 0 facing up; none for the
    // neutral colour. Each colour's shape differs in outline, not only in size or turn: red a
    // circle, green a triangle, blue a square, pink a heart, purple a plus, orange two bars,
    // yellow a six-pointed star.
    static Engine::MeshPtr ShapeOf(TypeColor color);

    bool IsShown() const { return _isShown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool shown);
    void KeepUpright();

    std::vector<Engine::Ref<Engine::GameObject>> marks;
    bool _isShown = false;
};

} // namespace Sortwell
