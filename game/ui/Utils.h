#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace UISystems {

// Showing and hiding screen groups, and the one number format of the coin balance.
class Utils {
public:
    static void EnableCG(Engine::CanvasGroup& cg);
    static void DisableCG(Engine::CanvasGroup& cg);
    // Shows toShow (may be null: hide every group) and hides every other entry, in order.
    static void HideAllCGs(const std::vector<Engine::Ref<Engine::CanvasGroup>>& cgs, Engine::CanvasGroup* toShow);
    static std::string FormatAmountString(int amount);
};

} // namespace UISystems
