/*
 * Maps each kind to a string literal, so the returned view stays valid for the whole run and
 * nothing is allocated.
 */
#include "engine/haptics/HapticKind.h"

namespace Engine {

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection: return "selection";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
    case HapticKind::LightImpact: return "light";
    case HapticKind::MediumImpact: return "medium";
    case HapticKind::HeavyImpact: return "heavy";
    case HapticKind::None: return "none";
    }
    // Reached only when kind holds a value outside the enumerators.
    return "none";
}

} // namespace Engine
