// Fuzz target: any bytes as a level file. The loader must answer every input with a database or
// one short message, without a crash, a sanitizer report or a runaway.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/level/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Sortwell::LoadResult result = Sortwell::LevelLoader::LoadFromString(text, "fuzz.json");
    // One line, short enough to read, whatever the input.
    if (!result.ok && (result.error.empty() || result.error.size() > 600 || result.error.find('\n') != std::string::npos))
        std::abort();
    if (result.ok) {
        // What loads writes back and loads again as the same thing.
        const Sortwell::LoadResult again =
            Sortwell::LevelLoader::LoadFromString(Sortwell::LevelLoader::WriteToString(result.database), "again");
        if (!again.ok || !(again.database == result.database)) std::abort();
    }
    return 0;
}
