/*
 * Turns two GLSL source strings into a linked GL program and looks up uniforms in it. Build
 * compiles both stages, links them and only then replaces the program the object holds, so a
 * failed rebuild leaves the earlier one usable. The GL calls, the destructor's included, need the
 * context to be current.
 */
#include "engine/backend/gl/GlUiShader.h"

#include <vector>

namespace Engine::Backend {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero, so 1 also means an empty log.
    if (length <= 1) return "no log";
    std::vector<char> log(static_cast<size_t>(length));
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != GL_TRUE) {
        // The log has to be read before the shader is deleted.
        error = std::string(stage == GL_VERTEX_SHADER ? "interface vertex shader" : "interface fragment shader") +
                " did not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlUiShader::~GlUiShader() {
    if (program) glDeleteProgram(program);
}

bool GlUiShader::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        error = "interface shader did not link: " + InfoLog(linked, true);
        glDeleteProgram(linked);
        return false;
    }
    // Uniform locations belong to one linked program, so callers must look them up again after a
    // rebuild.
    if (program) glDeleteProgram(program);
    program = linked;
    return true;
}

// glUniform calls silently ignore location -1.
GLint GlUiShader::Uniform(const char* name) const { return program ? glGetUniformLocation(program, name) : -1; }

} // namespace Engine::Backend
