#pragma once
#include <string_view>

namespace Engine {

// The kinds of haptic a game can ask for; the service decides how each one feels.
enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None };

// Short lower-case name for logs and traces: "selection", "success", "warning", "failure",
// "light", "medium", "heavy", "none".
std::string_view HapticKindName(HapticKind kind);

} // namespace Engine
