/*
 * Checks that the renderer draws pixels and has finished at least one frame, reads that frame back
 * and writes it as a PNG, logging the size only once the file is written.
 */
#include "platform/window/Screenshot.h"

#include "platform/log/Log.h"
#include "platform/render/ImageIo.h"
#include "platform/render/RenderSystem.h"

namespace platform {

bool Screenshot::Save(const RenderSystem& renderer, const std::string& path) {
    if (!renderer.DrawsPixels() || renderer.FramesRendered() == 0) {
        Log::Error("Screenshot: no rendered frame to write to '{}' (run offscreen or windowed)", path);
        return false;
    }
    const Image image = renderer.ReadPixels();
    if (!SavePng(image, path)) return false;
    Log::Info("Screenshot: wrote {}x{} to '{}'", image.width, image.height, path);
    return true;
}

}  // namespace platform
