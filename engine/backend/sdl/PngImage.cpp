#include "engine/backend/sdl/PngImage.h"

#include <GLES3/gl3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The one place the image reader and writer are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine::Backend {

PngImage PngImage::CaptureFramebuffer(int width, int height) {
    PngImage image;
    image.width = width;
    image.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row],
                    row);
    // The window's alpha says nothing about what the player sees; keep the PNG opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool PngImage::Read(const std::string& path, PngImage& out, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

bool PngImage::Write(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = path + ": no image to write";
        return false;
    }
    // The encoder's own file writer does not look at what the writes return, so a full disk or
    // a size limit would pass for success; every write and the close are checked here.
    struct Sink {
        std::FILE* file;
        bool IsFailed;
    } sink{std::fopen(path.c_str(), "wb"), false};
    if (!sink.file) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    auto write = [](void* context, void* data, int size) {
        auto* to = static_cast<Sink*>(context);
        if (!to->IsFailed && std::fwrite(data, 1, static_cast<size_t>(size), to->file) != static_cast<size_t>(size))
            to->IsFailed = true;
    };
    const bool isEncoded = stbi_write_png_to_func(write, &sink, width, height, 4, pixels.data(), width * 4) != 0;
    int failure = sink.IsFailed ? errno : 0;
    if (std::fclose(sink.file) != 0 && failure == 0) failure = errno;
    if (!isEncoded || sink.IsFailed || failure != 0) {
        const char* reason = failure ? std::strerror(failure)
                             : sink.IsFailed ? "a write was cut short"
                                             : "the picture could not be encoded";
        error = path + ": cannot be written (" + reason + ")";
        return false;
    }
    return true;
}

} // namespace Engine::Backend
