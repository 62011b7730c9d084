#include "game/autoplay/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/level/BeltFootprint.h"

namespace Sortwell {

namespace {

// splitmix64: small, fast and the same everywhere, so a seed names one level for good.
class Stream {
public:
    explicit Stream(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An integer in [low, high]; high < low gives low.
    int Between(int low, int high) {
        if (high <= low) return low;
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Chance(float p) { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24) < p; }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(Next() % i)]);
        }
    }

private:
    std::uint64_t state;
};

using Area = LevelGenerator::Area;

constexpr std::array<float, 3> LayerHeights{0.0f, 0.8f, 1.6f};
// Grid of belt positions; kept a little inside the belt area so float rounding of a turned
// belt never pokes out of it.
constexpr float PositionStep = 0.1f;
constexpr float AreaMargin = 0.02f;
// A cup on a higher layer this far in front of an arrow (towards the camera) takes its taps.
constexpr float ArrowClearance = 1.0f;
// A press area is larger than the arrow it belongs to (a fingertip wide); a higher belt's arrow
// this close to a lower one's takes its taps.
constexpr float PressAreaMargin = 0.6f;
constexpr float OverlapSlack = 0.05f;
constexpr int PlacementTries = 60;

// Body strips in the belt's own coordinates (x range, z range), front cup place at the origin.
std::vector<Area> LocalBody(TypeConveyorBelt type) {
    std::vector<Area> body;
    for (const BeltFootprint::Strip& strip : BeltFootprint::Of(type).body)
        body.push_back({strip.minX, strip.maxX, strip.minZ, strip.maxZ});
    return body;
}

Area LocalArrow() {
    const glm::vec3 min = BeltFootprint::ArrowCentre - 0.5f * BeltFootprint::ArrowSize;
    const glm::vec3 max = BeltFootprint::ArrowCentre + 0.5f * BeltFootprint::ArrowSize;
    return {min.x, max.x, min.z, max.z};
}

// Turning by r about y takes a local (x, z) to (x cos r + z sin r, -x sin r + z cos r).
std::pair<float, float> Turn(float x, float z, int quarterTurns) {
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {z, -x};
    case 2: return {-x, -z};
    case 3: return {-z, x};
    default: return {x, z};
    }
}

Area Place(const Area& local, float x, float z, int quarterTurns) {
    const auto [ax, az] = Turn(local.minX, local.minZ, quarterTurns);
    const auto [bx, bz] = Turn(local.maxX, local.maxZ, quarterTurns);
    return {x + std::min(ax, bx), x + std::max(ax, bx), z + std::min(az, bz), z + std::max(az, bz)};
}

bool Overlap(const Area& a, const Area& b) {
    return a.minX < b.maxX - OverlapSlack && b.minX < a.maxX - OverlapSlack && a.minZ < b.maxZ - OverlapSlack &&
           b.minZ < a.maxZ - OverlapSlack;
}

bool AnyOverlap(const std::vector<Area>& a, const std::vector<Area>& b) {
    for (const Area& x : a)
        for (const Area& y : b)
            if (Overlap(x, y)) return true;
    return false;
}

struct PlacedBelt {
    TypeConveyorBelt type;
    int layer;
    float x, z;
    int quarterTurns;
    std::vector<Area> body;
    Area arrow;
    Area arrowZone;  // the arrow and the stretch in front of it that must stay clear
};

Area ArrowZone(const Area& arrow) { return {arrow.minX, arrow.maxX, arrow.minZ - ArrowClearance, arrow.maxZ}; }

// Belts on one layer never share ground; a belt on a higher layer may lie over a lower belt's
// body (that is a cover) but never over its arrow or just in front of it.
bool Fits(const PlacedBelt& belt, const std::vector<PlacedBelt>& placed) {
    for (const PlacedBelt& other : placed) {
        if (other.layer == belt.layer) {
            std::vector<Area> mine = belt.body, theirs = other.body;
            mine.push_back(belt.arrowZone);
            theirs.push_back(other.arrowZone);
            if (AnyOverlap(mine, theirs)) return false;
        } else {
            const PlacedBelt& upper = other.layer > belt.layer ? other : belt;
            const PlacedBelt& lower = other.layer > belt.layer ? belt : other;
            if (AnyOverlap(upper.body, {lower.arrowZone})) return false;
            const Area& arrow = upper.arrow;
            const Area pressArea{arrow.minX - PressAreaMargin, arrow.maxX + PressAreaMargin, arrow.minZ - PressAreaMargin,
                                 arrow.maxZ + PressAreaMargin};
            if (Overlap(pressArea, lower.arrowZone)) return false;
        }
    }
    return true;
}

Area Bounds(const std::vector<Area>& parts) {
    Area bounds = parts.front();
    for (const Area& part : parts) {
        bounds.minX = std::min(bounds.minX, part.minX);
        bounds.maxX = std::max(bounds.maxX, part.maxX);
        bounds.minZ = std::min(bounds.minZ, part.minZ);
        bounds.maxZ = std::max(bounds.maxZ, part.maxZ);
    }
    return bounds;
}

// A grid position in [low, high], or false when the range is empty.
bool GridPosition(Stream& random, float low, float high, float& out) {
    const int first = static_cast<int>(std::ceil(low / PositionStep));
    const int last = static_cast<int>(std::floor(high / PositionStep));
    if (last < first) return false;
    out = static_cast<float>(random.Between(first, last)) * PositionStep;
    return true;
}

bool TryPlaceBelt(Stream& random, const LevelGenerator::Options& options, std::vector<PlacedBelt>& placed) {
    const Area area = LevelGenerator::BeltArea();
    for (int attempt = 0; attempt < PlacementTries; ++attempt) {
        PlacedBelt belt;
        belt.type = static_cast<TypeConveyorBelt>(random.Between(0, ConveyorBeltKindCount - 1));
        belt.quarterTurns = random.Between(0, 3);
        belt.layer = !placed.empty() && random.Chance(options.upperLayerChance)
                         ? random.Between(1, static_cast<int>(LayerHeights.size()) - 1)
                         : 0;
        std::vector<Area> shape = LevelGenerator::BodyOf(belt.type, 0.0f, 0.0f, belt.quarterTurns);
        shape.push_back(LevelGenerator::ArrowOf(0.0f, 0.0f, belt.quarterTurns));
        const Area extent = Bounds(shape);
        if (!GridPosition(random, area.minX + AreaMargin - extent.minX, area.maxX - AreaMargin - extent.maxX, belt.x) ||
            !GridPosition(random, area.minZ + AreaMargin - extent.minZ, area.maxZ - AreaMargin - extent.maxZ, belt.z)) {
            continue;
        }
        belt.body = LevelGenerator::BodyOf(belt.type, belt.x, belt.z, belt.quarterTurns);
        belt.arrow = LevelGenerator::ArrowOf(belt.x, belt.z, belt.quarterTurns);
        belt.arrowZone = ArrowZone(belt.arrow);
        if (!Fits(belt, placed)) continue;
        placed.push_back(std::move(belt));
        return true;
    }
    return false;
}

// Trays are added while their places still fit the cups the belts can carry, so every colour
// can be balanced exactly.
std::vector<TrayLineData> MakeTrayLines(Stream& random, const LevelGenerator::Options& options, int cupRoom) {
    const int lineCount = random.Between(1, std::max(1, options.maxTrayLines));
    const int traysPerLine = std::max(1, options.maxTraysPerLine);
    std::vector<TypeColor> palette;
    for (int c = 0; c < ColorCount - 1; ++c) palette.push_back(static_cast<TypeColor>(c));
    random.Shuffle(palette);
    palette.resize(static_cast<std::size_t>(std::clamp(options.maxColours, 1, ColorCount - 1)));
    palette.resize(static_cast<std::size_t>(random.Between(1, static_cast<int>(palette.size()))));

    std::vector<TrayLineData> lines(static_cast<std::size_t>(lineCount));
    const int target = random.Between(std::min(cupRoom, std::max(3, cupRoom / 2)), cupRoom);
    int places = 0;
    for (int guard = 0; guard < lineCount * traysPerLine * 4; ++guard) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (static_cast<int>(lines[i].trays.size()) < traysPerLine) open.push_back(i);
        std::vector<TypeTray> kinds;
        for (int k = 0; k < TrayKindCount; ++k)
            if (places + TrayPlaces(static_cast<TypeTray>(k)) <= target) kinds.push_back(static_cast<TypeTray>(k));
        if (open.empty() || kinds.empty()) break;
        TrayData tray;
        tray.trayType = kinds[static_cast<std::size_t>(random.Between(0, static_cast<int>(kinds.size()) - 1))];
        tray.color = palette[static_cast<std::size_t>(random.Between(0, static_cast<int>(palette.size()) - 1))];
        tray.hide = random.Chance(options.hideChance);
        lines[open[static_cast<std::size_t>(random.Between(0, static_cast<int>(open.size()) - 1))]].trays.push_back(tray);
        places += TrayPlaces(tray.trayType);
    }
    std::erase_if(lines, [](const TrayLineData& line) { return line.trays.empty(); });
    return lines;
}

// The cups the trays ask for, in runs of one colour (as designers lay them out), shuffled.
std::vector<TypeColor> MakeCupOrder(Stream& random, const std::vector<TrayLineData>& lines) {
    std::array<int, ColorCount> wanted{};
    for (const TrayLineData& line : lines)
        for (const TrayData& tray : line.trays) wanted[static_cast<std::size_t>(tray.color)] += TrayPlaces(tray.trayType);
    std::vector<std::vector<TypeColor>> runs;
    for (int c = 0; c < ColorCount; ++c) {
        for (int left = wanted[static_cast<std::size_t>(c)]; left > 0;) {
            const int length = std::min(left, random.Between(1, 4));
            runs.emplace_back(static_cast<std::size_t>(length), static_cast<TypeColor>(c));
            left -= length;
        }
    }
    random.Shuffle(runs);
    std::vector<TypeColor> order;
    for (const auto& run : runs) order.insert(order.end(), run.begin(), run.end());
    return order;
}

} // namespace

int LevelGenerator::CupPlaces(TypeConveyorBelt type) { return static_cast<int>(BeltFootprint::Of(type).places.size()); }

std::vector<Area> LevelGenerator::BodyOf(TypeConveyorBelt type, float x, float z, int quarterTurns) {
    std::vector<Area> body;
    for (const Area& strip : LocalBody(type)) body.push_back(Place(strip, x, z, quarterTurns));
    return body;
}

Area LevelGenerator::ArrowOf(float x, float z, int quarterTurns) { return Place(LocalArrow(), x, z, quarterTurns); }

Area LevelGenerator::BeltArea() {
    const BoardBox area = BeltFootprint::Area();
    return {area.min.x, area.max.x, area.min.z, area.max.z};
}

LevelData LevelGenerator::Generate(std::uint64_t seed, const Options& options) {
    Stream random(seed);
    const int maxBelts = std::max(1, options.maxBelts);
    const int beltTarget = random.Between(std::clamp(options.minBelts, 1, maxBelts), maxBelts);
    std::vector<PlacedBelt> placed;
    while (static_cast<int>(placed.size()) < beltTarget && TryPlaceBelt(random, options, placed)) {
    }
    // The board's first belt always finds room on an empty board; this keeps a level whole
    // even for options that leave no room at all.
    if (placed.empty()) {
        placed.push_back({TypeConveyorBelt::ConveyorBelt1, 0, 0.0f, -6.5f, 0, BodyOf(TypeConveyorBelt::ConveyorBelt1, 0.0f, -6.5f, 0),
                          ArrowOf(0.0f, -6.5f, 0), ArrowZone(ArrowOf(0.0f, -6.5f, 0))});
    }

    int cupRoom = 0;
    for (const PlacedBelt& belt : placed) cupRoom += CupPlaces(belt.type);
    LevelData level;
    level.trayLines = MakeTrayLines(random, options, cupRoom);
    std::vector<TypeColor> cups = MakeCupOrder(random, level.trayLines);
    // Every belt carries a cup: an empty belt is not a level a designer would write.
    while (placed.size() > cups.size() && placed.size() > 1) placed.pop_back();

    std::vector<int> counts(placed.size(), 1);
    for (int left = static_cast<int>(cups.size()) - static_cast<int>(placed.size()); left > 0; --left) {
        std::vector<std::size_t> roomy;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (counts[i] < CupPlaces(placed[i].type)) roomy.push_back(i);
        if (roomy.empty()) break;  // cannot happen: the trays were sized to the room
        ++counts[roomy[static_cast<std::size_t>(random.Between(0, static_cast<int>(roomy.size()) - 1))]];
    }

    std::size_t next = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedBelt& belt = placed[i];
        ConveyorBeltData data;
        data.type = belt.type;
        data.position = {belt.x, LayerHeights[static_cast<std::size_t>(belt.layer)], belt.z};
        data.rotation = {0.0f, 90.0f * static_cast<float>(belt.quarterTurns), 0.0f};
        data.size = {1.0f, 1.0f, 1.0f};
        for (int c = 0; c < counts[i] && next < cups.size(); ++c, ++next) {
            data.cups.push_back({cups[next], c > 0 && random.Chance(options.hideChance)});
        }
        level.conveyorBelts.push_back(std::move(data));
    }
    return level;
}

LevelsDatabase LevelGenerator::GenerateDatabase(std::uint64_t seed, int count, const Options& options) {
    LevelsDatabase database;
    for (int i = 0; i < count; ++i) database.levels.push_back(Generate(seed + static_cast<std::uint64_t>(i), options));
    return database;
}

} // namespace Sortwell
