/*
 * Empties a frame's lists while leaving settings such as size, light and fog as they were, and
 * works out its draw calls by adding full-screen passes to the scene and interface batches that
 * have something to draw.
 */
#include "platform/render/RenderFrame.h"

namespace platform {

void RenderFrame::Clear() {
    passes.clear();
    batches.clear();
    instances.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    ui.Clear();
}

int RenderFrame::FullscreenPasses() const {
    // Post-processing together with subpixel antialiasing gives 4 + 3 = 7.
    int passes = postProcessing ? 4 : 0;
    if (antialiasing == AntialiasingMode::Fast) passes += 1;
    if (antialiasing == AntialiasingMode::Subpixel) passes += 3;
    return passes;
}

int RenderFrame::DrawCalls() const {
    int calls = FullscreenPasses();
    for (const DrawBatch& b : batches)
        if (b.instanceCount > 0 || b.indexCount > 0) ++calls;
    for (const UiDrawList::Batch& b : ui.batches)
        if (b.indexCount > 0) ++calls;
    return calls;
}

}  // namespace platform
