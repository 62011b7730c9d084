#pragma once
#include <cstdint>
#include <string>

#include <GLES3/gl3.h>

namespace Engine::Backend {

// A linked GLSL ES 3.00 program. Vertex inputs are expected to carry explicit locations
// (layout(location = n)), so no attribute binding is needed before linking. Owns the program
// object; needs the GL context that built it to be current when destroyed.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure fills `error` with the stage, the program's name and the
    // driver's log, and leaves the shader unusable (IsReady false).
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool IsReady() const { return program != 0; }
    GLuint Program() const { return program; }
    void Use() const { glUseProgram(program); }
    // -1 (which GL ignores on upload) for a uniform the program does not have.
    GLint Uniform(const char* uniformName) const;

    // Lets the driver free its compiler once no program is being built, if one was built since
    // the last call. The software driver keeps megabytes for it after the last link; a program
    // built later simply brings it back. Call once a frame, after drawing.
    static void ReleaseCompiler();
    // Programs built (or tried) since start: stays put once every program a pass needs exists.
    static std::uint64_t BuildCount() { return buildCount; }

private:
    void Release();

    GLuint program = 0;
    static inline bool HasCompiledSinceRelease = false;
    static inline std::uint64_t buildCount = 0;
};

} // namespace Engine::Backend
