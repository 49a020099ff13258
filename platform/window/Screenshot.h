#pragma once
// `--screenshot FILE`: write what the renderer drew last as a PNG.

#include <string>

namespace platform {

class RenderSystem;

class Screenshot {
public:
    /// Writes the last rendered frame; false with a log line when nothing was rendered with pixels
    /// (headless) or the file cannot be written.
    static bool Save(const RenderSystem& renderer, const std::string& path);
};

}  // namespace platform
