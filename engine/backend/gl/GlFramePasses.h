#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/backend/Frame.h"

namespace Engine {
class World;
}

namespace Engine::Backend {

// The drawing passes of a window's frame, in the order they draw (the 3D scene, then the
// interface on top), and the frame around them: the clear, and leaving out the passes that a
// later one hides entirely. Every platform that presents a frame draws through this, so they
// start and draw their passes alike.
class GlFramePasses {
public:
    void Add(std::unique_ptr<FrameRenderer> pass);

    // With the context current: initialises each pass (one that fails is logged and left out,
    // the game draws without it), then warms the rest up before the first frame.
    void Start();
    // Returns heap the process has freed to the system, where the C library can (after
    // start-up, after a level is built).
    static void GiveBackFreedMemory();

    // Clears the default framebuffer of `drawableSize` pixels and draws the passes into it.
    void Draw(World& world, glm::ivec2 drawableSize);

private:
    std::vector<std::unique_ptr<FrameRenderer>> passes;
};

} // namespace Engine::Backend
