/*
 * Moves one world's frame counter and both clocks forward, counting a negative step as zero.
 */
#include "engine/time/Time.h"

namespace Engine {

void Time::Advance(float realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    realTime += realSeconds;
    gameTime += static_cast<double>(deltaTime);
}

} // namespace Engine
