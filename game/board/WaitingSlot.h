#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/board/BoardTypes.h"

namespace Sortwell {

// A holding bar beside the tray lines. Groups that no tray can take wait here, one colour per
// slot, until a tray of their colour comes to the front.
class WaitingSlot : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> slotPositions;
    CupList cups;
    bool IsActive = false;
    // Cups taken by AddCups whose placement step has not run yet: still on their belts, they
    // already count against the slot's places and colour.
    CupList promisedCups;

    CupList& Cups() { return cups; }

    void Init();
    bool CanAcceptCups(const CupList& incoming) const;
    void AddCups(CupList& incoming, const CupListAction& onComplete);
    bool IsFull() const;
    void CheckReset();

private:
    void PlaceCup(Engine::Ref<Cup> cup);
    Engine::Routine WaitForCupToBeActive(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> targetSlot,
                                         std::function<void()> oncomplete);
};

} // namespace Sortwell
