#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Engine::Backend {

// One drawing pass of a frame (the 3D scene, then the interface on top). The platform layer owns
// the window and the GL context; it calls Initialize once with the context current, then WarmUp,
// then Draw once per frame in registration order before presenting.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;

    // Compile every shader the pass draws with, create buffers; draw nothing (the platform lets
    // the driver's compiler go between this and WarmUp). On failure fill `error` and return
    // false: the platform logs it and leaves this pass out rather than stopping the game.
    virtual bool Initialize(std::string& error) = 0;

    // Gets every program the pass may draw with ready, drawing nothing visible. Called once
    // after Initialize, before the first frame: a software driver finishes compiling a program
    // only at its first draw, which would otherwise stall a frame in the middle of play.
    virtual void WarmUp() {}

    // Draw the world's current state into the bound default framebuffer of the given size in
    // drawable pixels (which differs from the window size on high-DPI screens).
    virtual void Draw(Engine::World& world, int drawableWidth, int drawableHeight) = 0;

    // Asked once per frame, before any pass draws: whether this pass will hide the whole frame
    // (an opaque screen over everything), so the passes before it need not draw at all.
    virtual bool CoversWholeFrame(Engine::World& /*world*/, int /*drawableWidth*/, int /*drawableHeight*/) {
        return false;
    }
};

} // namespace Engine::Backend
