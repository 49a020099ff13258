#pragma once
// Text: a label drawn with a TrueType font inside its element's rectangle.
//
// Fonts are looked up by file name in the UiSystem's FontLibrary (DejaVuSans.ttf by default, in
// the folder setup installs fonts-dejavu-core into). A missing font file is logged once with its
// path and the label draws nothing; the game goes on.

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace platform {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    /// A new label on `rect`'s object, set up as SetUpLabel says.
    static Text& AddLabel(RectTransform& rect, std::string text, int size, glm::vec4 colour = glm::vec4(1.0f),
                          TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
    /// Makes this a label the way the screens use them: `text` at `size` canvas units in `colour`,
    /// placed by `alignment`, in the bold face (else the regular one), on lines that never wrap,
    /// and never taking a press (a label over a button leaves the press to the button). A
    /// subclass (a label with a rim) is set up the same way. Returns this label.
    Text& SetUpLabel(std::string text, int size, glm::vec4 colour = glm::vec4(1.0f),
                     TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);

    const std::string& GetText() const { return m_text; }
    /// UTF-8; '\n' starts a new line.
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& GetFont() const { return m_font; }
    /// A file name in the font folder (FontLibrary::kRegular, kBold) or an absolute path.
    void SetFont(std::string fileName) { m_font = std::move(fileName); }
    /// Height of a line of text in canvas units; default 14, clamped to 1..512.
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    /// Default UpperLeft.
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    /// Breaks lines between words to fit the rectangle's width. Default true; a word longer than
    /// the width stays whole and overflows.
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    /// Multiplies the font's line height; default 1.
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }

    void Populate(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour, UiDrawContext& context) override;

private:
    std::string m_text;
    std::string m_font{FontLibrary::kRegular};
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    // The label is laid out every frame; decode its text only when it changed.
    std::string m_decodedFrom;
    std::u32string m_decoded;
};

}  // namespace platform
