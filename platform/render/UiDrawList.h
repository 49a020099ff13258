#pragma once
// What the interface hands the renderer each frame: triangles in screen pixels (origin top-left,
// +y down), drawn in order over the 3D scene, alpha-blended, batched by image.

#include "platform/render/Image.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct UiVertex {
    glm::vec2 position;  ///< pixels
    glm::vec2 uv;
    glm::vec4 colour;    ///< linear 0..1, multiplied with the image (white when none)
};

struct UiDrawList {
    struct Batch {
        ImagePtr image;            ///< nullptr: plain colour
        std::uint32_t firstIndex;  ///< into indices
        std::uint32_t indexCount;
    };
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;

    void Clear() { vertices.clear(); indices.clear(); batches.clear(); }
    /// Room for `quads` quads in `batchCount` batches, so that filling the list again each frame
    /// allocates nothing until a frame draws more than that.
    void Reserve(std::size_t quads, std::size_t batchCount);
    /// Appends a quad (corners in pixels), merging into the last batch when the image matches.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
                 const ImagePtr& image);
    /// Appends triangles (3 indices each, relative to the vertices passed).
    void AddTriangles(std::span<const UiVertex> verts, std::span<const std::uint32_t> idx, const ImagePtr& image);
};

}  // namespace platform
