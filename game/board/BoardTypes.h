#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace Sortwell {

class Cup;

// Lists of cups are handed between the board's pieces by reference: a tray or a waiting slot
// that takes cups removes them from the caller's list, and the caller learns from what is left.
// Entries are weak: a cup destroyed with the board reads as empty.
using CupList = std::vector<Engine::Ref<Cup>>;

// Completion of a routing step; the list is absent (null) when the step did not end with a
// list to report.
using CupListAction = std::function<void(CupList*)>;

} // namespace Sortwell
