/*
 * Lays out a label's text and turns it into textured triangles for the interface's draw list. The
 * setters only store settings; Populate does the work again on each call: it fetches a font baked
 * for the canvas's scale, decodes the text if it changed, splits it into lines, places the block
 * by the alignment and emits one quad per visible glyph. Layout runs in canvas units, and only the
 * finished quad corners are mapped to screen pixels.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

Text& Text::AddLabel(RectTransform& rect, std::string text, int size, glm::vec4 colour, TextAnchor alignment, bool bold) {
    return rect.GetGameObject().AddComponent<Text>().SetUpLabel(std::move(text), size, colour, alignment, bold);
}

// Goes through the setters, so the size is clamped here too. Wrapping and catching the pointer are
// turned off explicitly, since a new Text wraps by default.
Text& Text::SetUpLabel(std::string text, int size, glm::vec4 colour, TextAnchor alignment, bool bold) {
    SetText(std::move(text));
    SetFont(std::string(bold ? FontLibrary::kBold : FontLibrary::kRegular));
    SetFontSize(size);
    SetColour(colour);
    SetAlignment(alignment);
    SetWrap(false);
    SetRaycastTarget(false);
    return *this;
}

void Text::SetFontSize(int size) { m_fontSize = std::clamp(size, 1, 512); }

void Text::Populate(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour, UiDrawContext& context) {
    if (m_text.empty()) return;
    // Bake at the size the canvas shows, so labels stay sharp on any screen; local scale (tweens)
    // only stretches the quads and never bakes a new atlas.
    const int pixelHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * context.canvasScale)));
    const Font* font = context.fonts.Get(m_font, pixelHeight);
    if (!font) return;
    // Converts the font's baked pixels back to canvas units. Size 20 on a canvas scaled by 1.5
    // asks for 30 pixels; with a font of that height unit is 20/30, so a 15-pixel advance counts
    // as 10 units.
    const float unit = static_cast<float>(m_fontSize) / static_cast<float>(font->PixelHeight());

    // Both strings start empty and an empty text has already returned, so the first text to get
    // here is decoded.
    if (m_decodedFrom != m_text) {
        m_decoded = DecodeUtf8(m_text);
        m_decodedFrom = m_text;
    }
    const std::u32string& text = m_decoded;
    const UiRect& rect = placement.rect;
    const float maxWidth = rect.Size().x;
    auto advanceOf = [&](char32_t c) { return font->Find(c).advance * unit; };

    // Lines as ranges of the decoded text.
    struct Line {
        // Half-open range [begin, end). The newline or the space a line was broken at belongs to
        // no line.
        std::size_t begin, end;
        float width;
    };
    // Scratch shared by every label (the interface is laid out on one thread): the buffers keep
    // their capacity from frame to frame, so a steady interface lays out without allocating.
    thread_local std::vector<Line> lines;
    thread_local std::vector<UiVertex> verts;
    thread_local std::vector<std::uint32_t> indices;
    lines.clear();
    verts.clear();
    indices.clear();
    std::size_t lineStart = 0;
    // Runs one step past the last character so that the final line is closed without a newline.
    // "a\n" gives [0, 1) and the empty [2, 2), which still adds to the block's height.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        // Greedy wrapping between words of [lineStart, i).
        std::size_t begin = lineStart;
        float width = 0.0f;
        std::size_t lastSpace = std::u32string::npos;
        float widthAtSpace = 0.0f;
        for (std::size_t k = lineStart; k < i; ++k) {
            const float w = advanceOf(text[k]);
            // Breaks at the last space once a visible character would overflow. With a width of 50
            // and advances of 10, "aaa bbb" overflows at its second b: [0, 3) is stored with width
            // 30 and the new line begins at 4.
            if (m_wrap && width + w > maxWidth && text[k] != U' ' && lastSpace != std::u32string::npos) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0.0f;
                // The start of the current word has moved to the new line, so its characters
                // before k are measured again.
                for (std::size_t j = begin; j < k; ++j) width += advanceOf(text[j]);
                lastSpace = std::u32string::npos;
            }
            if (text[k] == U' ') {
                lastSpace = k;
                // Taken before the space's own advance is added, so the space at a break does not
                // shift centred or right-aligned lines.
                widthAtSpace = width;
            }
            width += w;
        }
        lines.push_back({begin, i, width});
        lineStart = i + 1;
    }

    const float lineHeight = font->LineHeight() * unit * m_lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor being declared row by row, three to a row: LowerCenter is 7, giving
    // column 1 and row 2.
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    float top = rect.min.y;
    if (row == 1) top = rect.Centre().y - blockHeight * 0.5f;
    else if (row == 2) top = rect.max.y - blockHeight;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = rect.min.x;
        if (column == 1) x = rect.Centre().x - line.width * 0.5f;
        else if (column == 2) x = rect.max.x - line.width;
        // y runs down, so the baseline lies one ascent below the line's top. Line spacing changes
        // the step between lines but not the first baseline.
        const float baseline = top + font->Ascent() * unit + lineHeight * static_cast<float>(n);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = font->Find(text[k]);
            // A glyph without an area, such as a space, emits no quad but still moves x on below.
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                const glm::vec2 a = placement.ToScreen(glm::vec2{x, baseline} + g.offset * unit);
                const glm::vec2 b = placement.ToScreen(glm::vec2{x, baseline} + (g.offset + g.size) * unit);
                // Index of this quad's first corner, read before the four corners are added.
                const auto base = static_cast<std::uint32_t>(verts.size());
                verts.push_back({{a.x, a.y}, {g.uvMin.x, g.uvMin.y}, colour});
                verts.push_back({{b.x, a.y}, {g.uvMax.x, g.uvMin.y}, colour});
                verts.push_back({{b.x, b.y}, {g.uvMax.x, g.uvMax.y}, colour});
                verts.push_back({{a.x, b.y}, {g.uvMin.x, g.uvMax.y}, colour});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            x += g.advance * unit;
        }
    }
    if (!indices.empty()) list.AddTriangles(verts, indices, font->Atlas());
}

}  // namespace platform
