#pragma once
#include <cstdint>
#include <vector>

#include "game/level/LevelData.h"

namespace Sortwell {

// Makes random levels that a designer could have written: every colour's cups match the places
// of that colour's trays, every belt holds at least one cup and no more than its kind has places,
// every belt body and arrow lies inside the belt area of the board (BeltFootprint::Area),
// and belts are stacked on layers (y = 0, 0.8, 1.6) so that some cover others. Arrows stay
// pressable: no belt's body lies over, or on a higher layer just in front of, another belt's
// arrow. Whether a level can be won is left to chance; soak runs and property tests want both.
//
// The same seed and options give the same level on every platform (the random stream is the
// generator's own, not the standard library's distributions).
class LevelGenerator {
public:
    struct Options {
        int minBelts = 1;
        int maxBelts = 6;
        int maxTrayLines = 3;
        int maxTraysPerLine = 6;
        int maxColours = 7;        // drawn from Red..Yellow; `none` is never used
        float upperLayerChance = 0.5f;  // a belt after the first tries a higher layer this often
        float hideChance = 0.15f;       // per cup behind the front, and per tray
    };

    // Room a belt kind gives to cups: its footprint's places (8, 12, 10, 12).
    static int CupPlaces(TypeConveyorBelt type);

    // One rectangle of the board plane, world units.
    struct Area {
        float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    };
    // The body strips and the arrow of a belt of this kind at this position, turned about y by a
    // multiple of 90 degrees, as rectangles on the board plane.
    static std::vector<Area> BodyOf(TypeConveyorBelt type, float x, float z, int quarterTurns);
    static Area ArrowOf(float x, float z, int quarterTurns);
    // Where every belt body and arrow must stay.
    static Area BeltArea();

    static LevelData Generate(std::uint64_t seed, const Options& options);
    static LevelData Generate(std::uint64_t seed) { return Generate(seed, Options{}); }

    // Levels for seeds seed, seed + 1, ...: a database the game can play through.
    static LevelsDatabase GenerateDatabase(std::uint64_t seed, int count, const Options& options);
};

} // namespace Sortwell
