#pragma once
#include <string>

#include <GLES3/gl3.h>

namespace Engine::Backend {

// A linked GLSL ES program for the interface pass. Owns the program object.
class GlUiShader {
public:
    GlUiShader() = default;
    ~GlUiShader();
    GlUiShader(const GlUiShader&) = delete;
    GlUiShader& operator=(const GlUiShader&) = delete;

    // Compiles and links; on failure error holds the stage and the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Program() const { return program; }
    GLint Uniform(const char* name) const;

private:
    GLuint program = 0;
};

} // namespace Engine::Backend
