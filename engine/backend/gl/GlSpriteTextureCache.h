#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/backend/gl/GlName.h"
#include "engine/render/Sprite.h"

namespace Engine::Backend {

// GPU copies of sprites, made the first time each is drawn and kept by identity while it is
// used, holding the sprite only weakly (like GlSceneMeshCache). Both passes keep one: the
// interface's pictures with clamped edges, the 3D pass's material textures repeating.
//
// Sprites are immutable once shared, so a copy never goes stale; a sprite that is gone frees
// its texture at the next eviction, and a new sprite that happens to reuse a freed one's
// address is recognised and uploaded afresh. A painted sprite gives its pixels back once the
// texture holds them. Every call needs the GL context current.
class GlSpriteTextureCache {
public:
    // label names the sprites in messages ("UI sprite", "Texture").
    GlSpriteTextureCache(GLint wrap, std::string label);

    // The sprite's texture, uploaded if need be; 0 for no sprite, a sprite without pixels, or
    // one whose pixels do not match its size (reported once, when it is first seen).
    GLuint Acquire(const SpritePtr& sprite, std::uint64_t frame);
    // Frees the textures of sprites no one holds any more, and of those not drawn for more
    // than idleFrames frames.
    void Evict(std::uint64_t frame, std::uint64_t idleFrames);
    void Clear() { entries.clear(); }
    int Count() const { return static_cast<int>(entries.size()); }
    // Textures made since the cache was made: stays put while the same sprites are drawn.
    std::uint64_t UploadCount() const { return uploads; }

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        GlName texture;
        std::uint64_t lastUsed = 0;
    };
    GlName Upload(const Sprite& sprite);

    GLint wrap;
    std::string label;
    std::unordered_map<const Sprite*, Entry> entries;
    std::uint64_t uploads = 0;
};

} // namespace Engine::Backend
