/*
 * Builds interface objects through the platform's factories and paints the flat sprites they wear
 * pixel by pixel. RoundedRect and Disc hand Cached a function that calls Draw with a signed
 * distance, so painting happens only when a shape and colour are first asked for. Button puts a
 * RoundedRect face on the element and, if there is a caption, a Label on a child that fills it.
 */
#include "sample/SampleUi.h"

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace sample::ui {

namespace {

constexpr int kSpriteSide = 64;

// Every pixel's coverage from a signed distance (negative inside), with one pixel of soft edge.
template <class Distance>
platform::Sprite Draw(int width, int height, Distance&& distance, glm::u8vec4 fill, glm::u8vec4 rim, float rimWidth) {
    // Starts fully transparent, so the pixels skipped below stay clear.
    auto image = std::make_shared<platform::Image>(width, height, glm::u8vec4(0, 0, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Measured at the pixel's centre, hence the half.
            const float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // A distance of -0.5 or less gives full coverage, 0 gives half, and 0.5 or more gives
            // none.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            // With a rim width of 4, a pixel at -3 takes the rim colour and one at -5 the fill.
            glm::u8vec4 colour = d > -rimWidth ? rim : fill;
            // Only alpha is scaled; red, green and blue keep their full values at the soft edge.
            colour.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * coverage);
            image->Set(x, y, colour);
        }
    return platform::Sprite{image};
}

// Truncates to whole steps, so 72 becomes 43; alpha is kept, leaving the rim as translucent as the
// fill.
glm::u8vec4 Darker(glm::u8vec4 c) {
    return {static_cast<std::uint8_t>(c.r * 0.6f), static_cast<std::uint8_t>(c.g * 0.6f), static_cast<std::uint8_t>(c.b * 0.6f), c.a};
}

// Sprites are drawn once per colour: screens are rebuilt at every level load.
using Key = std::tuple<int, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;
// `shape` keeps different drawings of one colour apart: a new shape needs a number of its own, or
// it would get another's sprite. `make` is a plain function pointer, so its lambda cannot capture;
// whatever else alters the picture would have to join the key. Entries are never removed.
platform::Sprite Cached(int shape, glm::u8vec4 fill, platform::Sprite (*make)(glm::u8vec4)) {
    static std::map<Key, platform::Sprite> cache;
    const Key key{shape, fill.r, fill.g, fill.b, fill.a};
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, make(fill)).first;
    return found->second;
}

}  // namespace

platform::GameObject& MainCamera(glm::vec4 background) {
    auto& object = platform::GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.AddComponent<platform::Camera>().backgroundColor = background;
    return object;
}

platform::Transform& ScreenCanvas(const std::string& name, int order) {
    return platform::Canvas::CreateScaled(name, order).GetTransform();
}

platform::RectTransform& Rect(const std::string& name, platform::Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size) {
    return platform::RectTransform::CreateAnchored(name, parent, anchor, pivot, position, size);
}

platform::RectTransform& Fill(const std::string& name, platform::Transform& parent, float inset) {
    return platform::RectTransform::CreateFilling(name, parent, inset);
}

platform::UiImage& Image(platform::RectTransform& rect, const platform::Sprite& sprite, glm::vec4 colour) {
    return platform::UiImage::AddTo(rect, sprite, colour);
}

platform::Text& Label(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour) {
    return platform::Text::AddLabel(rect, text, size, colour);
}

platform::Button& Button(platform::RectTransform& rect, glm::u8vec4 colour, const std::string& caption, int captionSize) {
    auto& button = platform::Button::AddWithFace(rect, RoundedRect(colour));
    // An empty caption creates no child, which leaves room for a caller's own label, as the home
    // screen's buy button has.
    if (!caption.empty()) Label(Fill("Caption", rect.GetTransform()), caption, captionSize);
    return button;
}

platform::Sprite RoundedRect(glm::u8vec4 fill) {
    // Wider than high, as most buttons are, so that stretching bends the corners little.
    return Cached(0, fill, [](glm::u8vec4 colour) {
        const glm::vec2 size{2.0f * kSpriteSide, kSpriteSide};
        return Draw(
            2 * kSpriteSide, kSpriteSide,
            [size](glm::vec2 p) {
                const float radius = 14.0f;
                // Half extents of the inner box whose corners are the arc centres: for 128 x 64
                // this is (49, 17). The extra 1 keeps the soft edge inside the image.
                const glm::vec2 half = size * 0.5f - glm::vec2(1.0f + radius);
                // Taking the absolute value folds all four corners into one. The centre gives q =
                // (-49, -17) and a distance of -17 - 14 = -31, well inside; the image's corner
                // gives q = (15, 15) and about 21.2 - 14 = 7.2, outside.
                const glm::vec2 q = glm::abs(p - size * 0.5f) - half;
                return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            colour, Darker(colour), 4.0f);
    });
}

platform::Sprite Disc(glm::u8vec4 fill) {
    return Cached(1, fill, [](glm::u8vec4 colour) {
        const float side = static_cast<float>(kSpriteSide);
        // The radius is 31 in a 64-pixel square, one less than half the side, so the edge fades
        // out before the border.
        return Draw(kSpriteSide, kSpriteSide, [side](glm::vec2 p) { return glm::length(p - glm::vec2(side * 0.5f)) - (side * 0.5f - 1.0f); }, colour,
                    Darker(colour), 4.0f);
    });
}

platform::Sprite White() {
    return Cached(2, {255, 255, 255, 255}, [](glm::u8vec4 colour) {
        // One even colour survives any stretching, so 4 x 4 pixels are enough; callers tint it
        // through Image's colour.
        return platform::Sprite{std::make_shared<platform::Image>(4, 4, colour)};
    });
}

}  // namespace sample::ui
