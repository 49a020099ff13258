/*
 * Packs triangles into shared vertex and index arrays, opening a new batch whenever the image
 * differs from the last one so that draw order is kept.
 */
#include "platform/render/UiDrawList.h"

#include <array>

namespace platform {

// `verts` and `idx` must not view this list's own arrays, since growing those can move them.
void UiDrawList::AddTriangles(std::span<const UiVertex> verts, std::span<const std::uint32_t> idx,
                              const ImagePtr& image) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // Only the last batch is compared: images A, B, A give three batches, as joining both A's
    // would draw the second one under B.
    if (batches.empty() || batches.back().image != image) {
        batches.push_back({image, static_cast<std::uint32_t>(indices.size()), 0});
    }
    // With 8 vertices already held, a quad's 0, 1, 2, 0, 2, 3 become 8, 9, 10, 8, 10, 11.
    for (std::uint32_t i : idx) indices.push_back(base + i);
    batches.back().indexCount += static_cast<std::uint32_t>(idx.size());
}

void UiDrawList::Reserve(std::size_t quads, std::size_t batchCount) {
    vertices.reserve(quads * 4);
    indices.reserve(quads * 6);
    batches.reserve(batchCount);
}

void UiDrawList::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
                         const ImagePtr& image) {
    // On the stack: a quad is drawn for every image of the interface, every frame.
    const std::array<UiVertex, 4> corners{{{{min.x, min.y}, {uvMin.x, uvMin.y}, colour},
                                           {{max.x, min.y}, {uvMax.x, uvMin.y}, colour},
                                           {{max.x, max.y}, {uvMax.x, uvMax.y}, colour},
                                           {{min.x, max.y}, {uvMin.x, uvMax.y}, colour}}};
    static constexpr std::array<std::uint32_t, 6> kQuad{0, 1, 2, 0, 2, 3};
    AddTriangles(corners, kQuad, image);
}

}  // namespace platform
