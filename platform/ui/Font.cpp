/*
 * Turns TrueType data into glyph atlases, caches them by path and size, and decodes UTF-8 text
 * into code points. FontLibrary::Get answers from a map keyed by the name as asked; on a miss Load
 * resolves the path, reads the file once and has Font::Bake rasterise the size. Successes go into
 * m_baked, which owns the fonts, and failures into m_failed, so a bad file is neither read nor
 * logged again until SetDirectory clears that record.
 */
#include "platform/ui/Font.h"

#include "platform/log/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace platform {

namespace {
#ifdef TARNHOLD_FONT_DIR
constexpr const char* kDefaultFontDir = TARNHOLD_FONT_DIR;
#else
constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
#endif
// Whether stb's baker fits `count` glyphs from Font::kFirst into a width x height atlas: its own
// packing (rows left to right, a pixel apart, a pixel from the edges) from the glyph boxes alone,
// so that the glyphs are rasterised once and not once for every atlas size tried.
bool GlyphsFit(const stbtt_fontinfo& info, float scale, int width, int height, int count) {
    int x = 1, y = 1, bottom = 1;
    for (int i = 0; i < count; ++i) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(Font::kFirst) + i);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph too wide for the rest of the row starts a new one below the tallest glyph so
        // far. These tests must match the baker's own, or the predicted size would be wrong.
        if (x + w + 1 >= width) y = bottom, x = 1;
        if (y + h + 1 >= height) return false;
        x += w + 1;
        bottom = std::max(bottom, y + h + 1);
    }
    return true;
}

}  // namespace

std::unique_ptr<Font> Font::Bake(const std::vector<unsigned char>& ttf, int pixelHeight, std::string& error) {
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixelHeight);
    stbtt_fontinfo info;
    // Empty data is turned away here because stb reads the header without knowing the buffer's
    // length.
    const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info, ttf.data(), offset) == 0) {
        error = "not a TrueType font";
        return nullptr;
    }
    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_bakedchar> baked(kCount);
    // Grow the atlas, wider then taller, until every glyph fits.
    int width = 128, height = 128;
    auto grow = [&] {
        // The sizes run 128 x 128, 256 x 128, 256 x 256, 512 x 256 and so on, so height reaches
        // 4096 only once width has.
        if (width == height) width *= 2;
        else height *= 2;
    };
    const float bakeScale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    while (height < 4096 && !GlyphsFit(info, bakeScale, width, height, kCount)) grow();
    std::vector<unsigned char> coverage;
    for (;;) {
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        // The baker has the last word: a positive result is the number of rows used, while zero or
        // less means that some glyphs did not fit and a larger atlas is needed.
        const int rows = stbtt_BakeFontBitmap(ttf.data(), offset, static_cast<float>(pixelHeight), coverage.data(),
                                              width, height, static_cast<int>(kFirst), kCount, baked.data());
        if (rows > 0) break;
        if (height >= 4096) {
            error = "glyphs do not fit a 4096 x 4096 atlas";
            return nullptr;
        }
        grow();
    }

    auto font = std::make_unique<Font>();
    font->m_pixelHeight = pixelHeight;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    font->m_ascent = static_cast<float>(ascent) * scale;
    // stb gives descent as a negative number, so subtracting it adds. With ascent 1900, descent
    // -500 and gap 100 at scale 0.01, lines are 25 pixels apart.
    font->m_lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    // White glyphs whose alpha is the coverage, so the label colour tints them.
    font->m_atlas = std::make_shared<Image>(width, height, glm::u8vec4{255, 255, 255, 0});
    for (std::size_t i = 0; i < coverage.size(); ++i) font->m_atlas->rgba[i * 4 + 3] = coverage[i];

    const glm::vec2 inv{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
    font->m_glyphs.reserve(kCount);
    for (const stbtt_bakedchar& b : baked) {
        Glyph g;
        g.offset = {b.xoff, b.yoff};
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        // Texel positions become 0..1 coordinates: x0 = 64 in an atlas 256 wide gives 0.25.
        g.uvMin = glm::vec2{b.x0, b.y0} * inv;
        g.uvMax = glm::vec2{b.x1, b.y1} * inv;
        g.advance = b.xadvance;
        font->m_glyphs.push_back(g);
    }
    return font;
}

const Glyph& Font::Find(char32_t c) const {
    if (c < kFirst || c > kLast) c = U'?';
    return m_glyphs[c - kFirst];
}

FontLibrary::FontLibrary() : m_directory(kDefaultFontDir) {}

void FontLibrary::SetDirectory(std::string directory) {
    // m_files and m_baked are keyed by full path, so they stay valid across the change, as do the
    // Font pointers already handed out.
    m_directory = std::move(directory);
    m_failed.clear();
    m_byName.clear();  // a name may now stand for another file
}

std::string FontLibrary::PathOf(std::string_view fileName) const {
    if (!fileName.empty() && fileName.front() == '/') return std::string(fileName);
    std::string path = m_directory;
    if (!path.empty() && path.back() != '/') path += '/';
    path += fileName;
    return path;
}

const Font* FontLibrary::Get(std::string_view fileName, int pixelHeight) {
    // Clamping before the lookup lets oversized requests share one entry: 120 and 200 both become
    // 96.
    pixelHeight = std::clamp(pixelHeight, 1, Font::kMaxPixelHeight);
    // Every label asks every frame: answer from the name as given, without building its path.
    auto named = m_byName.find(fileName);
    if (named != m_byName.end())
        if (auto it = named->second.find(pixelHeight); it != named->second.end()) return it->second;
    const Font* font = Load(fileName, pixelHeight);
    if (font) {
        // `named` is still good after Load, which does not touch m_byName. Only successes are
        // stored here; a failed name goes through Load again and stops at m_failed.
        if (named == m_byName.end()) named = m_byName.emplace(std::string(fileName), std::map<int, const Font*>{}).first;
        named->second.emplace(pixelHeight, font);
    }
    return font;
}

const Font* FontLibrary::Load(std::string_view fileName, int pixelHeight) {
    const std::string path = PathOf(fileName);
    // Failure is recorded per path, not per size, so a file that failed at one size is refused at
    // others too.
    if (m_failed.contains(path)) return nullptr;
    auto key = std::make_pair(path, pixelHeight);
    // Reached when another spelling, such as the absolute path, leads to a font that is already
    // baked.
    if (auto it = m_baked.find(key); it != m_baked.end()) return it->second.get();

    auto file = m_files.find(path);
    if (file == m_files.end()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            m_failed.emplace(path, "missing");
            Log::Error("Font file '{}' is missing or unreadable; labels using it draw nothing "
                       "(install fonts-dejavu-core or set the font folder)", path);
            return nullptr;
        }
        // In one read: a character at a time took longer than baking a size.
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        in.seekg(0, std::ios::beg);
        // tellg returns -1 on failure. An unknown length, an empty file or a short read all end as
        // empty bytes, which Bake rejects, so the path lands in m_failed.
        std::vector<unsigned char> bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
        if (length <= 0 || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
        file = m_files.emplace(path, std::move(bytes)).first;
    }
    std::string error;
    std::unique_ptr<Font> font = Font::Bake(file->second, pixelHeight, error);
    if (!font) {
        m_failed.emplace(path, error);
        Log::Error("Font file '{}' cannot be used ({}); labels using it draw nothing", path, error);
        return nullptr;
    }
    // The map holds unique_ptrs and no entry is erased, so the returned pointer lasts as long as
    // the library.
    return m_baked.emplace(std::move(key), std::move(font)).first->second.get();
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The lead byte's high bits give the number of continuation bytes, and its low bits start
        // the value. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
        if (b0 < 0x80) { c = b0; }
        else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; extra = 1; }
        else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; extra = 2; }
        else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; extra = 3; }
        else { out.push_back(U'\uFFFD'); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Only the lead byte is skipped, so decoding resumes at the very next one: C3 41 gives
        // U+FFFD and then 'A'.
        if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform
