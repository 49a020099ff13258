#pragma once
// CPU-side RGBA8 images: sprites drawn in code, font atlases, screenshots. The GL backend uploads
// an image the first time it is drawn and again whenever its revision changes.
//
// A picture drawn in code can be painted when it is first shown instead of when it is made
// (`Image::Deferred`): a run that never shows it, a headless one or one that never opens the screen
// it is on, never pays for its pixels. Until then it has its size and no pixels; whatever reads the
// pixels calls `Paint()` first (the GL upload does).

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, rows top to bottom
    std::uint32_t revision = 0;      ///< bump after changing pixels so the GPU copy follows
    /// Makes the pixels of a deferred image (see the top of this file); empty once they are made.
    std::function<void(Image&)> painter;

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {255, 255, 255, 255})
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = fill.r; rgba[i + 1] = fill.g; rgba[i + 2] = fill.b; rgba[i + 3] = fill.a;
        }
    }
    /// An image of that size whose pixels `paint` makes on the first `Paint()`.
    static std::shared_ptr<Image> Deferred(int w, int h, std::function<void(Image&)> paint) {
        auto image = std::make_shared<Image>();
        image->width = w;
        image->height = h;
        image->painter = std::move(paint);
        return image;
    }
    bool IsPainted() const { return !painter; }
    /// Runs the painter once, if there is one; a no-op for every other image.
    void Paint() {
        if (!painter) return;
        std::function<void(Image&)> paint = std::move(painter);
        painter = nullptr;
        paint(*this);
        ++revision;
    }
    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, glm::u8vec4 c) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
};

using ImagePtr = std::shared_ptr<Image>;

/// A region of an image, as interface images and materials use it.
struct Sprite {
    ImagePtr image;
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    bool IsSet() const { return image != nullptr; }
};

}  // namespace platform
