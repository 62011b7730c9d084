#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/BoardTypes.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// A belt carrying a row of cups along its track markers, front first. Only the front cup can
// leave; the others step forward when it does. A belt covered by another belt is inactive
// (CheckTrigger switches it); an emptied belt shrinks away and is deactivated.
class ConveyorBelt : public Engine::Component {
public:
    TypeConveyorBelt type = TypeConveyorBelt::ConveyorBelt1;
    std::vector<Engine::Ref<Engine::GameObject>> positions;
    std::vector<Engine::Ref<Engine::GameObject>> cupSlots;
    Engine::Ref<Engine::GameObject> _directionObj;
    CupList cupsOnBelt;
    bool IsActiveStart = true;

    CupList& CupsOnBelt() { return cupsOnBelt; }
    void SetCupsOnBelt(CupList cups) { cupsOnBelt = std::move(cups); }

    void InitializeBelt(CupList newCups);
    void InitializeBelt();
    void UpdateBelt();
    void RemoveCup(Cup& cup);
    void UpdateCupState(Cup& cup);
    bool ContainsCup(const Cup& cup) const;
    int GetCupIndex(const Cup& cup) const;
    int GetTotalCups() const;
    Cup* GetCupAt(int index) const;
    static int FindClosestPositionIndex(const glm::vec3& point,
                                        const std::vector<Engine::Ref<Engine::GameObject>>& transforms);
    void UpdateActive(bool value);

private:
    // Puts the cup on track marker `index` at once; false (with an error line) without one.
    bool PlaceAtMarker(Cup& cup, size_t index);
};

} // namespace Sortwell
