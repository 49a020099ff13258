#pragma once
// The screen the game draws to, in pixels. Screen points everywhere in the engine (pointer input,
// camera conversions, interface layout) use this space: origin at the top-left corner, +x right,
// +y down. Headless runs keep the default portrait size unless told otherwise.

#include <glm/glm.hpp>

namespace platform {

class Screen {
public:
    static int Width() { return s_size.x; }
    static int Height() { return s_size.y; }
    static glm::ivec2 Size() { return s_size; }
    /// Set by the window backend on creation and resize (or by tests). Sizes below 1 are clamped to 1.
    static void SetSize(int width, int height) { s_size = {width < 1 ? 1 : width, height < 1 ? 1 : height}; }
    /// Dots per inch of the display (96 when unknown).
    static float Dpi() { return s_dpi; }
    static void SetDpi(float dpi) { s_dpi = dpi > 0.0f ? dpi : 96.0f; }

private:
    static inline glm::ivec2 s_size{540, 960};
    static inline float s_dpi = 96.0f;
};

}  // namespace platform
