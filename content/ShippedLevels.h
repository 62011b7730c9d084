#pragma once
#include <filesystem>

namespace Sortwell {

// Where the levels that ship with the game are kept.
class ShippedLevels {
public:
    static std::filesystem::path DefaultPath();
};

} // namespace Sortwell
