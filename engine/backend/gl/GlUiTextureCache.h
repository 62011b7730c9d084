#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Sprite.h"

namespace Engine::Backend {

// GPU copies of the sprites the interface shows, made the first time each sprite is drawn and
// kept while the sprite lives. Sprites are immutable once shared, so a copy never goes stale;
// a sprite that is gone frees its texture at the next sweep, and a new sprite that happens to
// reuse a freed one's address is recognised and uploaded afresh.
class GlUiTextureCache {
public:
    GlUiTextureCache() = default;
    ~GlUiTextureCache();
    GlUiTextureCache(const GlUiTextureCache&) = delete;
    GlUiTextureCache& operator=(const GlUiTextureCache&) = delete;

    // Creates the white texel plain rectangles sample. Needs the GL context.
    void Initialize();
    // The texture to draw the sprite with: the white texel for no sprite, a sprite without
    // pixels, or one whose pixels do not match its size (reported once per sprite).
    GLuint TextureFor(const SpritePtr& sprite);
    GLuint WhiteTexture() const { return white; }
    // Frees the textures of sprites no one holds any more.
    void Sweep();
    int TextureCount() const { return static_cast<int>(entries.size()); }
    int UploadCount() const { return uploads; }

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        GLuint texture = 0; // 0: drawn with the white texel
    };
    static GLuint Upload(const Sprite& sprite);

    std::unordered_map<const Sprite*, Entry> entries;
    GLuint white = 0;
    int uploads = 0;
};

} // namespace Engine::Backend
