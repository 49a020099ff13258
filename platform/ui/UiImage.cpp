/*
 * Draws a sprite over an element's rectangle, whole or in part. Populate emits a single quad for
 * simple images, full radial fills and straight fills, which trim the quad and its texture
 * coordinates together. A partial radial fill goes to PopulateRadial, which builds a fan of
 * triangles around the centre. Both compute in layout space and convert to screen points at the
 * end.
 */
#include "platform/ui/UiImage.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

UiImage& UiImage::AddTo(RectTransform& rect, Sprite sprite, glm::vec4 colour) {
    UiImage& image = rect.GetGameObject().AddComponent<UiImage>();
    image.SetSprite(std::move(sprite));
    image.SetColour(colour);
    return image;
}

void UiImage::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void UiImage::Populate(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour, UiDrawContext& /*context*/) {
    const UiRect& r = placement.rect;
    glm::vec2 min = r.min;
    glm::vec2 max = r.max;
    glm::vec2 uvMin = m_sprite.uvMin;
    glm::vec2 uvMax = m_sprite.uvMax;

    if (m_type == Type::Filled) {
        if (m_fillAmount <= 0.0f) return;
        // A full turn covers the whole rectangle, so it falls through to the plain quad below.
        if (m_fillMethod == FillMethod::Radial360) {
            if (m_fillAmount < 1.0f) {
                PopulateRadial(list, placement, colour);
                return;
            }
        } else {
            // Cut the rectangle and its texture coordinates at the same fraction.
            const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
            // Screen y runs down: a vertical fill from the bottom keeps the high-y end.
            const bool fromLow = m_fillMethod == FillMethod::Horizontal ? m_fillOrigin != OriginRight
                                                                        : m_fillOrigin == OriginTop;
            // For x from 100 to 300 and an amount of 0.25, a fill from the left keeps 100 to 150
            // and one from the right keeps 250 to 300. Trimming the texture by the same fraction
            // reveals the image instead of squeezing it.
            const float a = m_fillAmount;
            if (fromLow) {
                max[axis] = min[axis] + (max[axis] - min[axis]) * a;
                uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * a;
            } else {
                min[axis] = max[axis] - (max[axis] - min[axis]) * a;
                uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * a;
            }
        }
    }
    const glm::vec2 a = placement.ToScreen(min);
    const glm::vec2 b = placement.ToScreen(max);
    if (a.x == b.x || a.y == b.y) return;  // scaled or cut to nothing
    list.AddQuad(a, b, uvMin, uvMax, colour, m_sprite.image);
}

void UiImage::PopulateRadial(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour) const {
    // Work on the square [-1, 1]^2 and map it onto the rectangle. In y-down screen space a
    // growing angle turns clockwise as seen by the player.
    constexpr float kPi = std::numbers::pi_v<float>;
    // In the order of RadialOrigin: bottom, right, top, left. With y down, (0, 1) is the bottom.
    static constexpr std::array<glm::vec2, 4> kOrigins = {
        glm::vec2{0.0f, 1.0f}, glm::vec2{1.0f, 0.0f}, glm::vec2{0.0f, -1.0f}, glm::vec2{-1.0f, 0.0f}};
    const glm::vec2 origin = kOrigins[(m_fillOrigin >= 0 && m_fillOrigin < 4) ? m_fillOrigin : 0];
    const float start = std::atan2(origin.y, origin.x);
    // Signed angle of the fill. A quarter turn clockwise from the bottom runs from pi/2 to pi, the
    // left side.
    const float sweep = m_fillAmount * 2.0f * kPi * (m_clockwise ? 1.0f : -1.0f);

    // Pushes a direction out to the edge of the square by making its larger component 1: 45
    // degrees gives the corner (1, 1). The divisor is never zero, as a unit vector's larger
    // component is at least about 0.7.
    auto boundary = [](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    // Split the sweep at the square's corners so each slice ends on one straight edge and is
    // exactly one triangle.
    std::vector<float> angles{start};
    const float step = kPi / 2.0f;
    const float lo = std::min(start, start + sweep);
    const float hi = std::max(start, start + sweep);
    std::vector<float> corners;
    // Corners lie at 45 degrees plus multiples of 90. Half a turn clockwise from the bottom spans
    // 90 to 270 degrees and picks up 135 and 225. Both bounds are exclusive because the sweep's
    // ends are added separately.
    for (float c = std::ceil((lo - kPi / 4.0f) / step) * step + kPi / 4.0f; c < hi; c += step)
        if (c > lo) corners.push_back(c);
    // Corners were gathered by rising angle; a counter-clockwise sweep has to meet them in falling
    // order, or the slices would overlap.
    if (sweep < 0.0f) std::reverse(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(start + sweep);

    const UiRect& r = placement.rect;
    const glm::vec2 centre = r.Centre();
    const glm::vec2 half = r.Size() * 0.5f;
    // Maps a point of the square to both its place in the rectangle and its texture coordinate, so
    // the picture stays fixed while the fill grows.
    auto vertex = [&](glm::vec2 square) {
        const glm::vec2 t = (square + 1.0f) * 0.5f;
        return UiVertex{placement.ToScreen(centre + square * half), m_sprite.uvMin + (m_sprite.uvMax - m_sprite.uvMin) * t, colour};
    };
    // Vertex 0 is the centre, shared by all slices.
    std::vector<UiVertex> verts{vertex({0.0f, 0.0f})};
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        verts.push_back(vertex(boundary(angles[i])));
        // The first edge point has no partner yet. From the second on, each forms a triangle with
        // the centre and the point before it, so the half turn above, with four angles, gives
        // three triangles.
        if (i > 0) {
            const auto n = static_cast<std::uint32_t>(verts.size());
            indices.insert(indices.end(), {0u, n - 2, n - 1});
        }
    }
    list.AddTriangles(verts, indices, m_sprite.image);
}

}  // namespace platform
