#include "engine/backend/gl/GlFramePasses.h"

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <GLES3/gl3.h>

#include "engine/backend/gl/GlShader.h"

#include "engine/core/Log.h"

namespace Engine::Backend {

void GlFramePasses::Add(std::unique_ptr<FrameRenderer> pass) { passes.push_back(std::move(pass)); }

void GlFramePasses::Start() {
    // Every pass builds its programs in Initialize and draws only in WarmUp, so the driver's
    // compiler (megabytes of it) is let go, and the heap it used given back, before the first
    // draw makes the driver translate the programs for the processor with memory of its own:
    // the two never add up to one peak.
    std::erase_if(passes, [](const std::unique_ptr<FrameRenderer>& pass) {
        std::string error;
        if (pass->Initialize(error)) return false;
        Log::Error("renderer: " + error + "; drawing without it");
        return true;
    });
    GlShader::ReleaseCompiler();
    GiveBackFreedMemory();
    for (const auto& pass : passes) pass->WarmUp();
    GlShader::ReleaseCompiler();
    GiveBackFreedMemory();
}

void GlFramePasses::GiveBackFreedMemory() {
#if defined(__GLIBC__)
    // The C library keeps freed heap for the next allocation; after start-up there is a lot of
    // it (the compiler's), and nothing will need that much again.
    malloc_trim(0);
#endif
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
