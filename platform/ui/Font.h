#pragma once
// Fonts for interface labels: TrueType files rasterised with stb_truetype into one atlas image
// per font file and pixel size. Covers Latin-1 (U+0020..U+00FF); other characters draw as '?'.

#include "platform/render/Image.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Glyph {
    glm::vec2 offset{0.0f};  ///< top-left of the glyph quad from the pen on the baseline, pixels (+y down)
    glm::vec2 size{0.0f};    ///< pixels
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;    ///< pixels
};

class Font {
public:
    static constexpr char32_t kFirst = 0x20;
    static constexpr char32_t kLast = 0xFF;

    /// Largest size glyphs are rasterised at; bigger text stretches these (an atlas at this size
    /// is at most 1024 x 2048 pixels, 8 MB).
    static constexpr int kMaxPixelHeight = 96;

    /// Rasterises `ttf` at `pixelHeight` (clamped to 1..kMaxPixelHeight). nullptr and `error` set
    /// when the data is not a usable font.
    static std::unique_ptr<Font> Bake(const std::vector<unsigned char>& ttf, int pixelHeight, std::string& error);

    int PixelHeight() const { return m_pixelHeight; }
    /// Distance from the baseline to the top of the tallest glyphs, pixels.
    float Ascent() const { return m_ascent; }
    /// Baseline to baseline, pixels.
    float LineHeight() const { return m_lineHeight; }
    /// The glyph for the character, or '?' for characters outside the atlas.
    const Glyph& Find(char32_t c) const;
    const ImagePtr& Atlas() const { return m_atlas; }

private:
    int m_pixelHeight = 0;
    float m_ascent = 0.0f;
    float m_lineHeight = 0.0f;
    std::vector<Glyph> m_glyphs;
    ImagePtr m_atlas;
};

/// Loads font files by name from a folder and keeps one baked Font per file and size. A file that
/// cannot be read or parsed is reported once with its full path and then reads as missing.
class FontLibrary {
public:
    static constexpr std::string_view kRegular = "DejaVuSans.ttf";
    static constexpr std::string_view kBold = "DejaVuSans-Bold.ttf";

    /// Reads fonts from the folder setup installs them in (TARNHOLD_FONT_DIR).
    FontLibrary();
    explicit FontLibrary(std::string directory) : m_directory(std::move(directory)) {}

    const std::string& Directory() const { return m_directory; }
    /// Changes the folder; fonts already loaded stay as they are, failures are tried again.
    void SetDirectory(std::string directory);
    /// The full path for a font name (a name that is already an absolute path stays as it is).
    std::string PathOf(std::string_view fileName) const;

    /// The font baked at `pixelHeight` (clamped to 1..Font::kMaxPixelHeight), or nullptr when the
    /// file is missing or broken (logged once per path).
    const Font* Get(std::string_view fileName, int pixelHeight);

private:
    const Font* Load(std::string_view fileName, int pixelHeight);

    std::string m_directory;
    std::map<std::string, std::vector<unsigned char>, std::less<>> m_files;   // path -> contents
    std::map<std::string, std::string, std::less<>> m_failed;                 // path -> reason
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> m_baked;
    std::map<std::string, std::map<int, const Font*>, std::less<>> m_byName;  // name as asked, size -> font
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
