/*
 * Turns a "SECONDS:KEY" value into a key and its time, filling a local copy first so that the
 * caller's object changes only when both halves are valid.
 */
#include "apps/shared/ScheduledKey.h"

#include "apps/shared/CommandLine.h"
#include "apps/shared/KeyNames.h"
#include "apps/shared/OptionValue.h"

namespace Sortwell::Apps {

std::string ScheduledKey::Parse(const std::string& value, ScheduledKey& out) {
    ScheduledKey key;
    key.argument = value;
    // The first colon ends the time; a later one stays in the key name.
    const size_t colon = value.find(':');
    if (colon == std::string::npos) return "expected SECONDS:KEY";
    const std::string_view seconds(value.data(), colon);
    if (!OptionValue::Seconds(seconds, key.time))
        return "\"" + CommandLine::Shown(seconds) + "\" is not a time in seconds (a number >= 0)";
    const std::string name = value.substr(colon + 1);
    key.key = KeyNames::Parse(name);
    if (key.key == Engine::Key::None)
        return "\"" + CommandLine::Shown(name) + "\" is not a key (" + KeyNames::Choices + ")";
    out = std::move(key);
    return {};
}

} // namespace Sortwell::Apps
