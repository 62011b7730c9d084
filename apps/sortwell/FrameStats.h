#pragma once
#include <vector>

namespace Sortwell::App {

// Frame times of a measured run, in milliseconds.
class FrameStats {
public:
    struct Summary {
        double median = 0;
        double p99 = 0;
        double max = 0;
    };

    // cpuMs: the whole process; mainCpuMs: the main loop's own thread (game and GL calls,
    // without the driver's worker threads).
    void Add(double wallMs, double cpuMs, double mainCpuMs);
    int Count() const { return static_cast<int>(wall.size()); }
    Summary Wall() const { return Summarize(wall); }
    Summary Cpu() const { return Summarize(cpu); }
    Summary MainCpu() const { return Summarize(mainCpu); }
    // The longest frame (wall) after the first one, and its 1-based number: the first frame
    // builds the loading screen and compiles shaders, so a stall that a player would see as a
    // hitch shows here and not in the percentiles.
    double WorstWallAfterFirst() const;
    int WorstFrameAfterFirst() const;

    // Nearest-rank percentiles (p in 0..100) of the samples, so every figure is a frame that
    // really happened; all zero for no samples.
    static Summary Summarize(std::vector<double> samples);

    // Seconds of processor time used by the whole process (every thread, the software
    // rasteriser's included) and of the monotonic clock.
    static double ProcessCpuSeconds();
    static double ThreadCpuSeconds();
    static double WallSeconds();
    // Resident memory now, and the most it has been, in megabytes.
    static double ResidentMegabytes();
    static double PeakResidentMegabytes();

private:
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> mainCpu;
};

} // namespace Sortwell::App
