#pragma once
#include <cstdint>

namespace Engine {

// The clocks of one world. Game time is scaled by the time scale; real time is not.
// Both start at 0 and advance once per frame, at the very start of the frame, so every
// callback of a frame sees the same values.
class Time {
public:
    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    // Seconds of scaled game time since the world started.
    double GameTime() const { return gameTime; }
    // Seconds of unscaled time since the world started.
    double RealTime() const { return realTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    // Frames begun so far; the first frame is 1.
    std::int64_t FrameCount() const { return frameCount; }

    // Starts a new frame that follows realSeconds of wall time.
    void Advance(float realSeconds);

private:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double realTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
};

// Waits compare against this tolerance, so that six frames of 1/60 s count as 0.1 s
// even though their float sum falls a hair short.
constexpr double TimeTolerance = 1e-6;

} // namespace Engine
