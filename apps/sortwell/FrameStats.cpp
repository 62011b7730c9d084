/*
 * Collects the times of each frame and reads the clocks and memory figures that a measured run
 * reports. The three sample lists grow together, so one index means the same frame in each.
 * Summaries sort a copy and leave the recorded order alone, which the search for the worst frame
 * needs for its frame number. A clock reading is useful only as the difference between two.
 */
#include "FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Sortwell::App {

void FrameStats::Add(double wallMs, double cpuMs, double mainCpuMs) {
    wall.push_back(wallMs);
    cpu.push_back(cpuMs);
    mainCpu.push_back(mainCpuMs);
}

double FrameStats::WorstWallAfterFirst() const {
    const int frame = WorstFrameAfterFirst();
    // Frame numbers start at 1, so 0 can mean that there is no frame after the first.
    return frame ? wall[static_cast<size_t>(frame - 1)] : 0.0;
}

int FrameStats::WorstFrameAfterFirst() const {
    if (wall.size() < 2) return 0;
    // Times 50, 16, 20 give frame 3; among equals the earliest wins.
    const auto worst = std::max_element(wall.begin() + 1, wall.end());
    return static_cast<int>(worst - wall.begin()) + 1;
}

FrameStats::Summary FrameStats::Summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // With 10 samples, p50 takes the 5th smallest and p99 rounds 9.9 up to the 10th.
    auto rank = [&](double p) {
        const auto n = static_cast<double>(samples.size());
        const auto index = static_cast<size_t>(std::max(1.0, std::ceil(p / 100.0 * n))) - 1;
        return samples[std::min(index, samples.size() - 1)];
    };
    return {rank(50), rank(99), samples.back()};
}

double FrameStats::ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        // Both fields count pages; if they cannot be read, the result is 0.
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(file);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double FrameStats::PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division suffices.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace Sortwell::App
