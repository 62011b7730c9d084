/*
 * Draws one still picture of a level and writes it as a PNG. It opens an off-screen GL context,
 * steps a headless game until the view has settled and any tutorial hint is dismissed, then draws
 * that world once and reads the pixels back. Failure to open the context, start a renderer or
 * write the file ends in false with the reason in error.
 */
#include "LevelRender.h"

#include <GLES3/gl3.h>

#include <vector>

#include "HeadlessGame.h"
#include "OffscreenContext.h"
#include "engine/backend/gl/GlSceneRenderer.h"
#include "engine/backend/gl/GlUiRenderer.h"
#include "engine/backend/sdl/PngImage.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell::Levels {

bool LevelRender::Render(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, int width, int height,
                         const std::filesystem::path& out, std::string& error) {
    // The context first: the renderers upload what the scene makes as they meet it.
    OffscreenContext context;
    if (!context.Open(width, height, error)) return false;

    HeadlessGame game(std::move(levels), levelIndex, width, height);
    // At 1/60 second a frame, 1.5 seconds makes 90 steps.
    for (double t = 0.0; t < SettleSeconds; t += HeadlessGame::FrameSeconds) game.Step();
    if (UISystems::UIManager::gameState == UISystems::GameState::TUTORIAL) {
        std::string why;
        if (const std::optional<glm::vec2> close = game.TutorialCloseButton(why)) game.Press(*close);
        // The hint fades out; wait until it has gone.
    for (double t = 0.0; t < 1.0; t += HeadlessGame::FrameSeconds) game.Step();
    }

    // Declared after the context and the game, so the renderers are destroyed first, while both
    // still exist.
    std::vector<std::unique_ptr<Engine::Backend::FrameRenderer>> renderers;
    renderers.push_back(std::make_unique<Engine::Backend::GlSceneRenderer>());
    renderers.push_back(std::make_unique<Engine::Backend::GlUiRenderer>());
    for (const auto& renderer : renderers) {
        std::string why;
        if (!renderer->Initialize(why)) {
            error = "renderer: " + why;
            return false;
        }
    }
    glViewport(0, 0, width, height);
    glClearColor(0.16f, 0.18f, 0.24f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Vector order is drawing order: the scene first, then the interface on top of it.
    for (const auto& renderer : renderers) renderer->Draw(game.World(), width, height);
    glFinish();

    const Engine::Backend::PngImage image = Engine::Backend::PngImage::CaptureFramebuffer(width, height);
    return image.Write(out.string(), error);
}

} // namespace Sortwell::Levels
