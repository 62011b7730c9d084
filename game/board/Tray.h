#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenAnimation.h"
#include "game/board/BoardTypes.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

class SortwellGameManager;

enum class TrayState : int { None = 0, Active = 1, Full = 2 };

// A tray of one colour with a fixed number of slots. Cups sent to it are assigned at once and
// fly in one by one; the first landing that finds every slot assigned closes the tray, which
// then lifts, tilts and slides off the board.
class Tray : public Engine::Component {
public:
    TrayState CurrentState = TrayState::None;
    TypeColor trayColor = TypeColor::Red;
    TypeTray trayType = TypeTray::Slot3;
    bool IsMove = false;
    std::vector<Engine::Ref<Engine::GameObject>> slotPositions;
    float width = 0.0f;
    CupList cups;
    std::vector<Engine::Ref<Engine::MeshRenderer>> trayRenderers;
    bool IsHide = false;
    Engine::Ref<Engine::GameObject> objectHide;
    Engine::Ref<Engine::GameObject> objectShow;
    Engine::Ref<Engine::TweenAnimation> lidLeft;
    Engine::Ref<Engine::TweenAnimation> lidRight;
    Engine::Ref<Engine::GameObject> effectClose;
    glm::vec3 sizeDefault{0.4f, 0.4f, 0.4f};
    Engine::Ref<SortwellGameManager> manager;

    CupList& Cups() { return cups; }

    void SetColor(const std::shared_ptr<const Engine::Material>& material, TypeColor color);
    void SetHide(bool hide);
    void SetHide();
    void UpdateState(TrayState state);
    bool CanAcceptCups(const CupList& incoming) const;
    bool IsFull() const;
    void AddCups(CupList& incoming, const CupListAction& onComplete);
    void CupToTray(Cup& cup, Engine::GameObject& slot);
    void CloseTray();
    void FlyEnd();

protected:
    void Start() override;

private:
    Engine::Routine WaitForCupToBeActive(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> target);
    Engine::Routine WaitForCupToSlotToTray(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> target, int n);
    void Land(Engine::Ref<Cup> cup);
    // The fly-away after the lids have shut: rise, then tilt and slide off the board.
    void Lift();
    void SlideAway(const glm::vec3& top);
    void ApplyLooks(bool hidden);
};

} // namespace Sortwell
