#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Sprite.h"

namespace Engine::Backend {

// Material textures uploaded once per sprite and kept by identity, holding the sprite only
// weakly (like GlSceneMeshCache). A sprite without pixels has no texture: 0, for the drawer to
// replace with plain white. Every call needs the GL context current.
class GlSceneTextureCache {
public:
    GlSceneTextureCache() = default;
    ~GlSceneTextureCache();
    GlSceneTextureCache(const GlSceneTextureCache&) = delete;
    GlSceneTextureCache& operator=(const GlSceneTextureCache&) = delete;

    GLuint Acquire(const SpritePtr& sprite, std::uint64_t frame);
    void Evict(std::uint64_t frame, std::uint64_t idleFrames);
    void Clear();
    int Count() const { return static_cast<int>(entries.size()); }
    // Uploads since the cache was made: stays put while the same textures are drawn.
    std::uint64_t UploadCount() const { return uploads; }

private:
    struct Entry {
        std::weak_ptr<const Sprite> owner;
        GLuint texture = 0;
        std::uint64_t lastUsed = 0;
    };
    GLuint Upload(const Sprite& sprite);

    std::unordered_map<const Sprite*, Entry> entries;
    std::uint64_t uploads = 0;
};

} // namespace Engine::Backend
