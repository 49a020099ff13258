#include "platform/render/ImageIo.h"

#include "platform/log/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>

namespace platform {

bool SavePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("SavePng: nothing to write to '{}' (image {}x{} with {} bytes)", path, image.width, image.height,
                   image.rgba.size());
        return false;
    }
    if (image.width > std::numeric_limits<int>::max() / 4) {
        Log::Error("SavePng: image too wide for '{}'", path);
        return false;
    }
    // Trying every row filter per row doubles the writer's time, and on the game's flat-coloured
    // screens the unfiltered rows compress as well; the pixels are the same either way.
    stbi_write_force_png_filter = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        Log::Error("SavePng: could not write '{}'", path);
        return false;
    }
    return true;
}

std::optional<Image> LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("LoadPng: could not read '{}': {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace platform
