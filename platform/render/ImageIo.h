#pragma once
// PNG files for screenshots and authored textures.

#include "platform/render/Image.h"

#include <optional>
#include <string>

namespace platform {

/// Writes the image as an RGBA PNG. False (with a log line naming the path) when the image is
/// empty or malformed or the file cannot be written; the parent folder must exist.
bool SavePng(const Image& image, const std::string& path);
/// Reads a PNG (any channel count, converted to RGBA); nullopt with a log line on failure.
std::optional<Image> LoadPng(const std::string& path);

}  // namespace platform
