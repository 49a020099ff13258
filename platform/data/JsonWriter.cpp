/*
 * Appends compact JSON straight to the caller's string, with no tree in between. Values pass
 * through BeforeValue, which decides on the comma from the nesting depth, one bit per open level
 * and a flag set by Key. Begin and End calls must therefore pair up, and each Key needs one value
 * after it. A failure only clears m_ok, which stays cleared; WriteJsonTo checks it at the end and
 * rewrites the text with ToJson.
 */
#include "platform/data/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence starting at `text[i]`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not), as the general writer
// decides.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto continuation = [&](std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
        // The bounds test comes first, so a sequence cut off by the end of the text is refused
        // without reading past it.
        return at < text.size() && byte(at) >= low && byte(at) <= high;
    };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 A0 starts at U+0800, below which two bytes suffice; ED 9F ends at U+D7FF, just before
        // the surrogates.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // The same for four bytes: F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

JsonWriter::JsonWriter(std::string& out) : m_out(out) { m_out.clear(); }

void JsonWriter::BeforeValue() {
    // The comma, if needed, went before the key, so the value after the colon takes none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth == 0) return;
    const std::uint64_t bit = std::uint64_t{1} << (m_depth - 1);
    if (m_hasElement & bit) m_out += ',';
    m_hasElement |= bit;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    m_out += bracket;
    // Bit 63 serves level 64; one level more would shift past the mask's width.
    if (m_depth == kMaxDepth) {
        m_ok = false;
        return;
    }
    ++m_depth;
    // An earlier sibling may have left this bit set: without the reset, [[1],[2]] would come out
    // as [[1],[,2]].
    m_hasElement &= ~(std::uint64_t{1} << (m_depth - 1));
}

void JsonWriter::Close(char bracket) {
    m_out += bracket;
    if (m_depth > 0) --m_depth;
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view name) {
    String(name);
    m_out += ':';
    // Set after String, whose own BeforeValue would otherwise use up the flag.
    m_afterKey = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_out.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
}

void JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_out.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        m_out += "null";
        return;
    }
    // The general writer's own number formatting, so that a stored number reads the same bytes
    // whichever writer wrote it.
    std::array<char, 64> digits{};
    // std::to_chars would write 3.0 as 3, and the text would differ from ToJson's.
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    m_out += '"';
    std::size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = SequenceLength(value, i);
            if (length == 0) {
                // The string is left without its closing quote, as this text will be discarded.
                m_ok = false;
                return;
            }
            m_out.append(value.data() + i, length);
            i += length;
            continue;
        }
        switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\b': m_out += "\\b"; break;
            case '\f': m_out += "\\f"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    m_out += "\\u00";
                    m_out += kHex[byte >> 4];
                    m_out += kHex[byte & 0xF];
                } else {
                    m_out += c;
                }
        }
        ++i;
    }
    m_out += '"';
}

// The text goes in unescaped, so it must already be one complete JSON value.
void JsonWriter::Raw(std::string_view text) {
    BeforeValue();
    m_out += text;
}

}  // namespace platform
