/*
 * Keeps one texture per sprite address, with a weak pointer to tell a living sprite from a new one
 * at a reused address. Acquire uploads when needed and stamps the entry with the frame, and Evict
 * drops entries by that stamp or when their sprite is gone. The texture is held in a GlName inside
 * the entry, so no delete calls appear here.
 */
#include "engine/backend/gl/GlSpriteTextureCache.h"

#include <utility>

#include "engine/backend/gl/GlSpriteTexture.h"
#include "engine/core/Log.h"

namespace Engine::Backend {

GlSpriteTextureCache::GlSpriteTextureCache(GLint wrap, std::string label) : wrap(wrap), label(std::move(label)) {}

GLuint GlSpriteTextureCache::Acquire(const SpritePtr& sprite, std::uint64_t frame) {
    if (!sprite) return 0;
    auto it = entries.find(sprite.get());
    if (it == entries.end()) {
        // An entry is made even when Upload returns an empty name, so a sprite that cannot be used
        // is not tried again on each frame.
        it = entries.emplace(sprite.get(), Entry{sprite, Upload(*sprite), 0}).first;
    } else if (it->second.sprite.expired()) {
        it->second.sprite = sprite;
        it->second.texture = Upload(*sprite);
    }
    it->second.lastUsed = frame;
    return it->second.texture.Get();
}

void GlSpriteTextureCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
    std::erase_if(entries, [&](const auto& pair) {
        const Entry& entry = pair.second;
        // The subtraction is unsigned, so frame must not be lower than a stamp already given; a
        // smaller one would wrap to a huge idle time.
        return entry.sprite.expired() || frame - entry.lastUsed > idleFrames;
    });
}

GlName GlSpriteTextureCache::Upload(const Sprite& sprite) {
    if (!sprite.HasPicture()) return {};
    const std::vector<std::uint8_t>& pixels = sprite.Pixels();
    // A negative side counts as 0, because casting it directly would give an enormous size.
    const size_t expected = static_cast<size_t>(sprite.width > 0 ? sprite.width : 0) *
                            static_cast<size_t>(sprite.height > 0 ? sprite.height : 0) * 4;
    if (expected == 0 || pixels.size() != expected) {
        Log::Error(label + " '" + sprite.name + "': " + std::to_string(pixels.size()) + " bytes of pixels for " +
                   std::to_string(sprite.width) + " x " + std::to_string(sprite.height) + " RGBA (needs " +
                   std::to_string(expected) + "); drawn without it");
        // Pixels has been called by now, so the painted pixels are given back on this path too.
        sprite.ReleasePaintedPixels();
        return {};
    }
    GlName texture = GlSpriteTexture::Upload(sprite, wrap);
    ++uploads;
    sprite.ReleasePaintedPixels();
    return texture;
}

} // namespace Engine::Backend
