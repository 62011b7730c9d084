#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Backend {

// An RGBA image with rows from the top, as PNG files keep them: screenshots written by the
// game, images read by tests and for sprites.
class PngImage {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    // The current read framebuffer (the GL context must be current), rows turned top-first.
    static PngImage CaptureFramebuffer(int width, int height);
    // False, with the reason, when the file cannot be read or is not an image.
    static bool Read(const std::string& path, PngImage& out, std::string& error);
    bool Write(const std::string& path, std::string& error) const;

    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

} // namespace Engine::Backend
