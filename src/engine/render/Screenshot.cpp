/*
 * Turns the current scene into an Image through the runtime's RenderService and encodes pictures
 * as PNG with stb_image_write. Saving chains the two, so a failed capture returns before any file
 * is touched and its error text reaches the caller unchanged.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"

namespace engine {

bool CaptureScreenshot(Runtime& runtime, Image& out, std::string& error) {
    return RenderService::Of(runtime).Capture(out, error);
}

bool SaveScreenshot(Runtime& runtime, const std::string& path, std::string& error) {
    Image image;
    if (!CaptureScreenshot(runtime, image, error)) return false;
    return WritePng(image, path, error);
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    const int channels = image.bytesPerPixel();
    const std::size_t row = static_cast<std::size_t>(image.width) * channels;
    // Also rejects a buffer shorter than its dimensions claim, which the row copies below would
    // otherwise read past.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < row * image.height) {
        error = "the picture is empty";
        return false;
    }
    std::vector<std::uint8_t> flipped(row * image.height);
    // With height 3, output rows 0, 1, 2 come from image rows 2, 1, 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[row * y], &image.pixels[row * (image.height - 1 - y)], row);
    // Cleared so that an earlier, unrelated failure is not reported as this one's reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, channels, flipped.data(), static_cast<int>(row))) {
        error = "cannot write \"" + path + "\": " + (errno ? std::strerror(errno) : "the file could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
