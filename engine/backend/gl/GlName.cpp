/*
 * Makes and deletes the one GL object a GlName owns; Make records the kind beside the generated
 * name because Reset picks the matching delete call by it.
 */
#include "engine/backend/gl/GlName.h"

namespace Engine::Backend {

GlName GlName::Make(Kind kind) {
    GlName made;
    made.kind = kind;
    switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &made.name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &made.name); break;
    case Kind::Texture: glGenTextures(1, &made.name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &made.name); break;
    }
    return made;
}

void GlName::Reset() {
    if (name == 0) return;
    // After a loss the number belongs to no live object, and a restored context may hand the same
    // number to a new one.
    if (_isContextLost) {
        name = 0;
        return;
    }
    switch (kind) {
    case Kind::Buffer: glDeleteBuffers(1, &name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &name); break;
    case Kind::Texture: glDeleteTextures(1, &name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    }
    name = 0;
}

} // namespace Engine::Backend
