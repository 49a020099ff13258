#pragma once
// Compact JSON text written straight into a string the caller keeps, for saves that are written
// often (a quest's progress with every counted kill): no JSON values are built, and a string that
// already held a text of the size keeps its memory, so a steady save does not allocate.
//
//   std::string text;                                    // kept between saves
//   platform::WriteJsonTo(text, record);                 // the same bytes as platform::ToJson(record)
//
// The text is byte for byte what ToJson writes in JsonFormat::Compact (members in declaration
// order, the same escapes, numbers in the same notation), so stored texts do not change with the
// writer and a test compares the two. A string that is not valid UTF-8 makes WriteJsonTo hand the
// record to ToJson instead, which replaces the bad bytes and says so.
//
// Records written here are those of TARNHOLD_JSON_RECORD; member types other than bool, numbers,
// strings, vectors, arrays and such records (a type with conversions of its own) go through the
// general JSON value and may allocate.

#include "platform/data/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class JsonWriter {
public:
    /// Writes into `out`, which is emptied first (its memory kept).
    explicit JsonWriter(std::string& out);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The name of the next member of the open object.
    void Key(std::string_view name);

    void Bool(bool value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    /// In the general writer's notation ("3.0", "0.1", "1e+20"); NaN and infinities as null.
    void Number(double value);
    /// Escaped as the general writer does: \" \\ \b \f \n \r \t, other control characters as
    /// \u00xx, everything else as it stands.
    void String(std::string_view value);

    template <class T>
    void Member(std::string_view name, const T& value) {
        Key(name);
        Value(value);
    }

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            Bool(value);
        } else if constexpr (std::is_same_v<T, float>) {
            Number(json_detail::ShortestDouble(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            Number(static_cast<double>(value));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            Integer(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            Unsigned(static_cast<std::uint64_t>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            String(std::string_view(value));
        } else if constexpr (json_detail::IsVector<T>::value || json_detail::IsArray<T>::value) {
            BeginArray();
            for (const auto& element : value) Value(element);
            EndArray();
        } else if constexpr (requires(JsonWriter& w) { tarnhold_write_json(w, value); }) {
            tarnhold_write_json(*this, value);
        } else {
            Raw(WriteJson(ToJsonValue(value)));
        }
    }

    /// False once a string was not valid UTF-8 or objects nested deeper than kMaxDepth; the text
    /// is then incomplete.
    bool Ok() const { return m_ok; }

    static constexpr int kMaxDepth = 64;

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void Raw(std::string_view text);

    std::string& m_out;
    // One bit per open object or array: it has an element already, so the next needs a comma.
    std::uint64_t m_hasElement = 0;
    int m_depth = 0;
    bool m_afterKey = false;
    bool m_ok = true;
};

/// The compact text of a record, array or plain value into `out` (emptied first, memory kept):
/// the same text as ToJson(value).
template <class T>
void WriteJsonTo(std::string& out, const T& value) {
    JsonWriter writer(out);
    writer.Value(value);
    if (!writer.Ok()) out = ToJson(value);
}

}  // namespace platform
