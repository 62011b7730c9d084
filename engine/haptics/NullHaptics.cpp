/*
 * Appends requests in call order; the list keeps growing until Clear is called.
 */
#include "engine/haptics/NullHaptics.h"

namespace Engine {

void NullHaptics::Request(HapticKind kind, bool force) { requests.push_back({kind, force}); }

} // namespace Engine
