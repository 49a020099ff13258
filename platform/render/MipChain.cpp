/*
 * Computes the size and content of mip levels on the CPU. Calling HalfSize on its own result until
 * the image is 1x1 gives the chain whose length MipLevelCount returns.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace platform {

Image HalfSize(const Image& source) {
    // Past this check, source.rgba must hold width x height x 4 bytes, as the loops read it
    // without further tests.
    if (source.width <= 0 || source.height <= 0) return {};
    Image half(std::max(source.width / 2, 1), std::max(source.height / 2, 1));
    // A side of 1 is not halved: its one row or column is all there is to read.
    const int spanX = source.width > 1 ? 2 : 1;
    const int spanY = source.height > 1 ? 2 : 1;
    const auto taps = static_cast<unsigned>(spanX * spanY);
    const auto stride = static_cast<std::size_t>(source.width) * 4;
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < spanY; ++dy) {
                const std::uint8_t* texel = source.rgba.data() + static_cast<std::size_t>(y * 2 + dy) * stride +
                                            static_cast<std::size_t>(x * 2) * 4;
                for (int dx = 0; dx < spanX; ++dx, texel += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += texel[c];
            }
            // Adding half the divisor rounds to nearest: a sum of 10 over 4 texels gives (10 + 2)
            // / 4 = 3 for a mean of 2.5.
            for (unsigned s : sum) *out++ = static_cast<std::uint8_t>((s + taps / 2) / taps);
        }
    }
    return half;
}

int MipLevelCount(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    int levels = 1;
    // The longer side decides: 5x3 goes 5, 2, 1, which makes 3 levels.
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

}  // namespace platform
