/*
 * Turns a haptic kind into a pattern of milliseconds and hands it to the browser's
 * navigator.vibrate. Request drops a kind with an empty pattern and, unless forced, one that
 * arrives while the previous pattern is still playing; busyUntil holds the time that pattern ends.
 */
#include "engine/backend/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>
#include <numeric>

namespace {

EM_JS(int, SortwellCanVibrate, (), { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0; });

EM_JS(void, SortwellVibrate, (const int* pattern, int count), {
    try {
        navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
    } catch (e) {
    }
});

} // namespace

namespace Engine::Backend {

WebHaptics::WebHaptics() : canVibrate(SortwellCanVibrate() != 0) {}

std::vector<int> WebHaptics::PatternFor(HapticKind kind) const {
    switch (kind) {
    case HapticKind::LightImpact: {
        const int length = static_cast<int>(std::clamp<std::int64_t>(lightImpactDuration, 0, 5000));
        const int strength = std::clamp(lightImpactAmplitude, 0, 255);
        if (length == 0 || strength == 0) return {};
        if (strength >= 255) return {length};
        // Short pulses with gaps: the weaker the impact, the longer the gaps.
        std::vector<int> pattern;
        // On and off add up to 4 ms: strength 128 gives 2 on and 2 off, while strength 1 is raised
        // to 1 on and 3 off.
        const int on = std::max(1, 4 * strength / 255);
        const int off = std::max(1, 4 - on);
        for (int spent = 0; spent < length; spent += on + off) {
            // The last entries are cut to fit the length: 5 ms at 2 on, 2 off becomes 2, 2, 1.
            pattern.push_back(std::min(on, length - spent));
            if (spent + on < length) pattern.push_back(std::min(off, length - spent - on));
        }
        return pattern;
    }
    case HapticKind::Selection: return {10};
    case HapticKind::MediumImpact: return {35};
    case HapticKind::HeavyImpact: return {60};
    case HapticKind::Success: return {40, 60, 40};
    case HapticKind::Warning: return {80, 60, 80};
    case HapticKind::Failure: return {120, 80, 200};
    case HapticKind::None: break;
    }
    return {};
}

void WebHaptics::Request(HapticKind kind, bool force) {
    if (!canVibrate) return;
    const std::vector<int> pattern = PatternFor(kind);
    if (pattern.empty()) return;
    const double now = emscripten_get_now();
    // A new vibrate call replaces the one playing, so without this check a light tap would cut a
    // 400 ms Failure short.
    if (!force && now < busyUntil) return;
    SortwellVibrate(pattern.data(), static_cast<int>(pattern.size()));
    busyUntil = now + std::accumulate(pattern.begin(), pattern.end(), 0);
}

} // namespace Engine::Backend
