/*
 * Maps sprites to GL textures, uploading one on its first request and falling back to a shared
 * white texel. The map is keyed by address, and a weak reference in each entry tells whether that
 * address still means the same sprite without keeping the sprite alive. Initialize has to run
 * before TextureFor, or the fallback is texture 0. Sweep reclaims textures of dead sprites whose
 * address is not asked for again.
 */
#include "engine/backend/gl/GlUiTextureCache.h"

#include <string>

#include "engine/backend/gl/GlSpriteTexture.h"
#include "engine/core/Log.h"

namespace Engine::Backend {

GlUiTextureCache::~GlUiTextureCache() {
    for (auto& [sprite, entry] : entries)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    if (white) glDeleteTextures(1, &white);
}

void GlUiTextureCache::Initialize() {
    if (white) return;
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint GlUiTextureCache::TextureFor(const SpritePtr& sprite) {
    // No entry is made on this path, so TextureCount leaves these sprites out.
    if (!sprite || sprite->pixels.empty()) return white;
    auto found = entries.find(sprite.get());
    if (found != entries.end()) {
        // A live entry for this address is this sprite; an expired one was a sprite since freed.
        if (!found->second.sprite.expired()) return found->second.texture ? found->second.texture : white;
        if (found->second.texture) glDeleteTextures(1, &found->second.texture);
        entries.erase(found);
    }
    Entry entry;
    entry.sprite = sprite;
    // Four bytes a pixel, so 2x3 needs 24. A negative side counts as 0, which keeps it from
    // wrapping to a huge size_t.
    size_t expected = static_cast<size_t>(sprite->width > 0 ? sprite->width : 0) *
                      static_cast<size_t>(sprite->height > 0 ? sprite->height : 0) * 4;
    if (expected == 0 || sprite->pixels.size() != expected) {
        Log::Error("UI sprite '" + sprite->name + "' has " + std::to_string(sprite->pixels.size()) +
                   " bytes of pixels for " + std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                   " (needs " + std::to_string(expected) + "); drawn as a plain rectangle");
    } else {
        entry.texture = Upload(*sprite);
        ++uploads;
    }
    GLuint texture = entry.texture ? entry.texture : white;
    // A rejected sprite is stored too, with texture 0, so later requests find it and do not log
    // again.
    entries.emplace(sprite.get(), std::move(entry));
    return texture;
}

GLuint GlUiTextureCache::Upload(const Sprite& sprite) { return GlSpriteTexture::Upload(sprite, GL_CLAMP_TO_EDGE); }

void GlUiTextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.sprite.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            // erase hands back the next entry, so the loop must not advance as well.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine::Backend
