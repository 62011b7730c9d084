#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardTypes.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

class ConveyorBelt;

enum class CupState : int { None = 0, Lock = 1, Active = 2, Tray = 3, Slot = 4 };

// One coloured cup on the board: its colour, where it is in its journey (belt, tray, waiting
// slot), the motion flags the other pieces set and read, and its covered and shown looks.
// The belts, trays and waiting slots move it; the cup itself only keeps facing the screen.
class Cup : public Engine::Component {
public:
    TypeColor cupColor = TypeColor::Red;
    CupState CurrentState = CupState::None;
    Engine::Ref<ConveyorBelt> ConveyorBeltCrl;
    bool IsMove = false;
    bool IsAnim = false;
    bool IsHide = false;
    Engine::Ref<Engine::GameObject> objectHide;
    Engine::Ref<Engine::GameObject> objectShow;
    Engine::Ref<Engine::MeshRenderer> cupRenderer;

    void SetColor(const std::shared_ptr<const Engine::Material>& material, TypeColor color);
    void SetHide(bool hide);
    void SetHide();
    void UpdateState(bool isAtStart);
    void UpdateState(CupState cupState);
    void UpdateConveyorBelt();
    static void RotateCupToFaceScreen(Cup& cup);
    CupList GetMatchingCups();

protected:
    void Update() override;

private:
    void ApplyLooks(bool hidden);
};

} // namespace Sortwell
