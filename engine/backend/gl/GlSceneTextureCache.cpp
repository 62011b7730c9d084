/*
 * Hands out one GL texture per sprite, looked up by the sprite's address and checked against a
 * weak pointer, since an address can be reused once its sprite is gone. Acquire uploads on first
 * sight and stamps the entry with the frame number; Evict measures idleness from that stamp, so
 * both must be given the same frame counter.
 */
#include "engine/backend/gl/GlSceneTextureCache.h"

#include "engine/backend/gl/GlSpriteTexture.h"
#include "engine/core/Log.h"

namespace Engine::Backend {

GlSceneTextureCache::~GlSceneTextureCache() { Clear(); }

void GlSceneTextureCache::Clear() {
    for (auto& [key, entry] : entries)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    entries.clear();
}

GLuint GlSceneTextureCache::Acquire(const SpritePtr& sprite, std::uint64_t frame) {
    if (!sprite) return 0;
    auto it = entries.find(sprite.get());
    if (it == entries.end()) {
        it = entries.emplace(sprite.get(), Entry{sprite, Upload(*sprite), 0}).first;
    } else if (it->second.owner.expired()) {
        // The entry belongs to an earlier sprite that had this address, so its texture is deleted
        // before the handle is overwritten and lost.
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        it->second.owner = sprite;
        it->second.texture = Upload(*sprite);
    }
    it->second.lastUsed = frame;
    return it->second.texture;
}

void GlSceneTextureCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& entry = it->second;
        // With lastUsed 10 and idleFrames 5, frame 15 keeps the entry and frame 16 drops it.
        if (entry.owner.expired() || frame > entry.lastUsed + idleFrames) {
            if (entry.texture) glDeleteTextures(1, &entry.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint GlSceneTextureCache::Upload(const Sprite& sprite) {
    ++uploads;
    if (sprite.pixels.empty()) return 0;
    const size_t expected = static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4;
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.pixels.size() != expected) {
        Log::Error("Texture '" + sprite.name + "': " + std::to_string(sprite.pixels.size()) + " bytes of pixels for " +
                   std::to_string(sprite.width) + " x " + std::to_string(sprite.height) +
                   " RGBA; drawn untextured");
        // Acquire stores this 0 in the entry, so the message is not repeated while the entry
        // stays.
        return 0;
    }
    // Rows go up top first; the shader turns v round to match.
    return GlSpriteTexture::Upload(sprite, GL_REPEAT);
}

} // namespace Engine::Backend
