/*
 * Compiles a vertex and a fragment stage, links them and keeps the program only when every step
 * succeeds. Build drops the earlier program first, so a failed rebuild leaves handle 0, for which
 * Uniform answers -1. A stage that does not compile, or a program that does not link, is deleted
 * after its driver log has been copied into the error text. Whether the driver's compiler has been
 * used since its last release is tracked once for all shaders.
 */
#include "engine/backend/gl/GlShader.h"

#include <vector>

#include "engine/backend/gl/GlName.h"

namespace Engine::Backend {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so 1 means an empty log and 0 means none.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return std::string(text.data());
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        error = "shader '" + name + "': glCreateShader failed (is a GL context current?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != GL_TRUE) {
        // The log has to be read before the shader is deleted, as it goes with the object.
        error = "shader '" + name + "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader() { Release(); }

void GlShader::Release() {
    // A lost context took its programs with it (see GlName).
    if (program != 0 && !GlName::IsContextLost()) glDeleteProgram(program);
    // Zeroed even when nothing was deleted, so a handle from a lost context is not used again.
    program = 0;
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     std::string& error) {
    Release();
    // Set before compiling, because a stage that fails has put the compiler to use as well.
    HasCompiledSinceRelease = true;
    ++buildCount;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (vertex == 0) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (fragment == 0) {
        // Compile has already deleted the fragment shader that failed, which leaves the vertex
        // shader to this path.
        glDeleteShader(vertex);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // The program keeps what it needs; the stages can go now.
    glDetachShader(linked, vertex);
    glDetachShader(linked, fragment);
    // GL only marks a shader for deletion while it is attached, hence the detaching first.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        error = "shader '" + name + "': does not link: " + ProgramLog(linked);
        glDeleteProgram(linked);
        return false;
    }
    program = linked;
    return true;
}

void GlShader::ReleaseCompiler() {
    if (!HasCompiledSinceRelease) return;
    HasCompiledSinceRelease = false;
    glReleaseShaderCompiler();
}

GLint GlShader::Uniform(const char* uniformName) const {
    return program != 0 ? glGetUniformLocation(program, uniformName) : -1;
}

} // namespace Engine::Backend
