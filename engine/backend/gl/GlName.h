#pragma once
#include <utility>

#include <GLES3/gl3.h>

namespace Engine::Backend {

// One GL object name, deleted with its kind's call when the owner goes: renderers hold their
// buffers, vertex arrays, textures and framebuffers as these instead of freeing them by hand.
// Move-only; deleting needs the context that made it to be current.
//
// When that context is lost (a browser's GPU process may take it back at any time), its
// objects are gone with it: SetContextLost(true) makes every name let go of without its delete
// call, so the owners can be dropped and made afresh once the context is restored.
class GlName {
public:
    enum class Kind { Buffer, VertexArray, Texture, Framebuffer };

    GlName() = default;
    // A fresh name of that kind (glGen*).
    static GlName Make(Kind kind);
    ~GlName() { Reset(); }
    GlName(GlName&& other) noexcept : kind(other.kind), name(std::exchange(other.name, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Reset();
            kind = other.kind;
            name = std::exchange(other.name, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint Get() const { return name; }
    explicit operator bool() const { return name != 0; }
    // Deletes the object now; the name reads 0 afterwards.
    void Reset();

    // Whether names are let go of without deleting their objects: the context is lost.
    static bool IsContextLost() { return _isContextLost; }
    static void SetContextLost(bool lost) { _isContextLost = lost; }

private:
    static inline bool _isContextLost = false;
    Kind kind = Kind::Buffer;
    GLuint name = 0;
};

} // namespace Engine::Backend
