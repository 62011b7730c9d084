#include "engine/backend/gl/GlFramePasses.h"

#include <string>

#include <GLES3/gl3.h>

#include "engine/core/Log.h"

namespace Engine::Backend {

void GlFramePasses::Add(std::unique_ptr<FrameRenderer> pass) { passes.push_back(std::move(pass)); }

void GlFramePasses::Start() {
    std::erase_if(passes, [](const std::unique_ptr<FrameRenderer>& pass) {
        std::string error;
        if (pass->Initialize(error)) return false;
        Log::Error("renderer: " + error + "; drawing without it");
        return true;
    });
    for (const auto& pass : passes) pass->WarmUp();
}

void GlFramePasses::Draw(World& world, glm::ivec2 drawableSize) {
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(0.16f, 0.18f, 0.24f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A pass that hides the whole frame (the menu's opaque sky) spares the passes below it.
    size_t first = 0;
    for (size_t i = passes.size(); i-- > 0;)
        if (passes[i]->CoversWholeFrame(world, drawableSize.x, drawableSize.y)) {
            first = i;
            break;
        }
    for (size_t i = first; i < passes.size(); ++i) passes[i]->Draw(world, drawableSize.x, drawableSize.y);
}

} // namespace Engine::Backend
