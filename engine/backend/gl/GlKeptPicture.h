#pragma once
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/backend/gl/GlName.h"
#include "engine/backend/gl/GlShader.h"

namespace Engine::Backend {

// The picture of a board at rest, kept by the 3D pass so that a frame which would draw the
// same again puts it back instead. Putting it back costs by the pixel, and most of a board's
// screen is floor of one colour, which a clear restores for nothing: so the tiles of the one
// colour most of them share come back by a clear, and only the rectangles that hold everything
// else are drawn from a texture, which holds only the rectangle round them (the whole picture
// when the target is multisampled).
class GlKeptPicture {
public:
    // Builds the program that draws the picture back. Needs the GL context.
    bool Initialize(std::string& error);
    // Copies one pixel of `target`, reads it back and draws the program once over no area, so
    // the copy, the read-back and the program are ready before the first board at rest; keeps
    // nothing after.
    // Changes no pixel; leaves `target` bound for drawing and the state as PutBack does.
    void WarmUp(GLuint target);
    // Copies the width x height picture `target` holds now.
    void Keep(GLuint target, int width, int height);
    // Whether a picture of that size is kept.
    bool IsKept(int width, int height) const { return _isKept && keptWidth == width && keptHeight == height; }
    // The texture the kept part of the picture lives in, in texels (0 x 0 before any).
    glm::ivec2 TextureSize() const { return {textureWidth, textureHeight}; }
    void Forget() { _isKept = false; }
    // Puts the kept picture back into `target`. Leaves the depth test, blending and culling off
    // and the picture's program, vertex array and texture bound.
    void PutBack(GLuint target);

private:
    struct PixelRect {
        int x, y, width, height;
    };
    // Finds the colour most of the picture's tiles are filled with and the rectangles that hold
    // everything else.
    void FindPlainTiles(int width, int height);
    // Copies the rectangle of `target` at x, y into the texture's corner, making the texture that
    // size first if it is not. False when the copy cannot be made.
    bool CopyIntoTexture(GLuint target, int x, int y, int width, int height);
    void DrawRects(const std::vector<glm::vec4>& corners);

    GlShader shader;
    GLint rectsUniform = -1;
    GLint textureUniform = -1;
    GLint originUniform = -1;
    GlName emptyArray;
    GlName texture;
    GlName framebuffer;
    int keptWidth = 0, keptHeight = 0;
    int textureWidth = 0, textureHeight = 0;
    glm::ivec2 origin{0}; // of the texture's first texel in the picture
    bool _isKept = false;
    glm::vec4 plainColor{0.0f};
    bool HasPlainColor = false;
    std::vector<PixelRect> rects;
    std::vector<glm::vec4> rectCorners; // x0, y0, x1, y1 of each, as the shader reads them
};

} // namespace Engine::Backend
