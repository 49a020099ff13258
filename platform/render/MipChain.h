#pragma once
// The smaller copies of a texture that minified sampling reads (levels 1, 2, ... down to 1x1),
// made on the CPU. Asking the GL driver to make them runs its blitter, which on the software
// rasteriser compiles a pipeline per texture shape the first time each is met: a cost paid on the
// first frame, for pictures that are known the moment they are uploaded.

#include "platform/render/Image.h"

namespace platform {

/// The next level of `source`: floor(width / 2) x floor(height / 2), at least 1x1, each texel the
/// rounded mean of the 2x2 block it covers (of 1x2, 2x1 or 1x1 where a side is 1). An odd last
/// row or column is left out, as each level halves the one above. Colour and alpha are averaged
/// alike (straight alpha). An empty image gives an empty image.
Image HalfSize(const Image& source);

/// How many levels a full chain of a width x height texture has, the full-size one included
/// (1 for 1x1; 0 for an empty size).
int MipLevelCount(int width, int height);

}  // namespace platform
