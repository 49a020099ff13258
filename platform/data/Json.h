#pragma once
// JSON text for plain records, on nlohmann::ordered_json so members come out in declaration order.
//
//   struct TileInfo {
//       int tileId = 0;
//       bool isEmpty = true;
//       TARNHOLD_JSON_RECORD(TileInfo, tileId, isEmpty)      // inside the struct
//   };
//   // or, outside it and in its namespace: TARNHOLD_JSON_RECORD_NON_INTRUSIVE(TileInfo, tileId, isEmpty)
//
//   std::string text = platform::ToJson(tile);             // {"tileId":2,"isEmpty":false}
//   platform::JsonResult<TileInfo> back = platform::FromJson<TileInfo>(text);
//   if (!back) platform::Log::Error("bad tile: {}", back.Error());
//
// Reading rules (the same for every record):
// - members are matched by name, in any order; unknown members are ignored;
// - a member that is missing or null keeps the value the record had (its default);
// - a member of the wrong type, an integer out of range, or a fraction where an integer belongs
//   fails the whole read with an error naming the member path ("tiles[3].towerType");
// - a float member reads as the float nearest the number, and a number that rounds to an
//   infinity is out of range: every float written here reads back as itself, the largest too.
// Nothing here throws into the caller: every failure comes back in JsonResult. The stock
// NLOHMANN_DEFINE_TYPE_* macros are tied to the unordered nlohmann::json and do not apply here.
// platform/data/JsonWriter.h writes the same compact text of a record without allocating, for
// saves made during play.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

using JsonValue = nlohmann::ordered_json;

enum class JsonFormat {
    Compact,   ///< no whitespace at all
    Indented,  ///< four spaces per level, one member or element per line
};

/// A read that failed inside a record: the path of the member and what was wrong with it.
class JsonFieldError : public std::runtime_error {
public:
    JsonFieldError(std::string path, std::string detail);
    const std::string& Path() const { return m_path; }
    const std::string& Detail() const { return m_detail; }
    /// The same error one level up: `member` + "." + path, or `member` + "[i]..." for elements.
    JsonFieldError Within(std::string_view member) const;

private:
    std::string m_path;
    std::string m_detail;
};

/// A value, or the reason there is none. Never both, never neither.
template <class T>
class JsonResult {
public:
    static JsonResult Success(T value) {
        JsonResult r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static JsonResult Failure(std::string error) {
        JsonResult r;
        r.m_error = std::move(error);
        return r;
    }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    /// Only when Ok(); std::bad_optional_access otherwise.
    const T& Value() const& { return m_value.value(); }
    T& Value() & { return m_value.value(); }
    T&& Value() && { return std::move(m_value).value(); }
    const T& operator*() const& { return Value(); }
    T& operator*() & { return Value(); }
    const T* operator->() const { return &Value(); }
    T ValueOr(T fallback) const& { return m_value ? *m_value : std::move(fallback); }
    /// Empty when Ok().
    const std::string& Error() const { return m_error; }

private:
    JsonResult() = default;
    std::optional<T> m_value;
    std::string m_error;
};

/// Text of a JSON value. Strings that are not valid UTF-8 are written with U+FFFD in place of
/// the bad bytes, with a warning, instead of failing.
std::string WriteJson(const JsonValue& value, JsonFormat format = JsonFormat::Compact);
/// Parses JSON text (RFC 8259, no comments). Nesting deeper than kMaxJsonDepth is refused.
JsonResult<JsonValue> ParseJson(std::string_view text);
inline constexpr int kMaxJsonDepth = 256;

namespace json_detail {

template <class T>
concept HasFromJson = requires(const JsonValue& v) {
    { T::FromJson(v) } -> std::convertible_to<T>;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

/// The double that prints as the shortest text reading back as `value` (0.1f -> 0.1, not
/// 0.100000001490116).
double ShortestDouble(float value);
/// Halfway between the largest float and 2^128: a number below it in size reads as the nearest
/// float, one from it on is out of range. The largest float's own shortest text, 3.4028235e+38,
/// is a little above the largest float and must read back as it.
inline constexpr double kFloatOverflow = 0x1.ffffffp+127;
std::string TypeNameOf(const JsonValue& value);
// Out of line, so that the templates below stay small and free of string building.
std::string ElementPath(std::size_t index);
[[noreturn]] void FailExpected(const char* expected, const JsonValue& value);
[[noreturn]] void FailOutOfRange(const JsonValue& value);
[[noreturn]] void FailNotInteger(const JsonValue& value);
[[noreturn]] void FailElementCount(std::size_t expected, std::size_t got);

template <class T>
JsonValue Encode(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return JsonValue(ShortestDouble(value));
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        JsonValue out = JsonValue::array();
        for (const auto& element : value) out.push_back(Encode(element));
        return out;
    } else {
        return JsonValue(value);
    }
}

template <class T>
void Decode(const JsonValue& value, T& target);

template <class Container>
void DecodeElements(const JsonValue& value, Container& target) {
    if (!value.is_array()) FailExpected("an array", value);
    if constexpr (IsVector<Container>::value) {
        target.clear();
        target.resize(value.size());
    } else if (value.size() != target.size()) {
        FailElementCount(target.size(), value.size());
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            typename Container::value_type element{};
            Decode(value[i], element);
            target[i] = std::move(element);
        } catch (const JsonFieldError& e) {
            throw e.Within(ElementPath(i));
        } catch (const nlohmann::json::exception& e) {
            throw JsonFieldError(ElementPath(i), e.what());
        }
    }
}

template <class T>
void Decode(const JsonValue& value, T& target) {
    if constexpr (HasFromJson<T>) {
        target = T::FromJson(value);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        DecodeElements(value, target);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) FailExpected("true or false", value);
        target = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max())) FailOutOfRange(value);
            target = static_cast<T>(v);
        } else if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            if (std::cmp_less(v, Limits::min()) || std::cmp_greater(v, Limits::max())) FailOutOfRange(value);
            target = static_cast<T>(v);
        } else if (value.is_number_float()) {
            // 3.0 is accepted (some writers print every number as a float); 3.5 is not an integer.
            double v = value.get<double>();
            if (!std::isfinite(v) || v != std::trunc(v) || v < static_cast<double>(Limits::min()) ||
                v > static_cast<double>(Limits::max()))
                FailNotInteger(value);
            target = static_cast<T>(v);
        } else {
            FailExpected("an integer", value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) FailExpected("a number", value);
        double v = value.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(v)) {
                if (std::fabs(v) >= kFloatOverflow) FailOutOfRange(value);
                constexpr double largest = std::numeric_limits<float>::max();
                v = std::clamp(v, -largest, largest);
            }
        }
        target = static_cast<T>(v);
    } else {
        value.get_to(target);
    }
}

template <class T>
void WriteMember(JsonValue& object, const char* name, const T& value) {
    object[name] = Encode(value);
}

template <class T>
void ReadMember(const JsonValue& object, const char* name, T& target) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    try {
        Decode(*it, target);
    } catch (const JsonFieldError& e) {
        throw e.Within(name);
    } catch (const nlohmann::json::exception& e) {
        throw JsonFieldError(name, e.what());
    }
}

void RequireObject(const JsonValue& value);
std::string DescribeFieldError(const JsonFieldError& error);

}  // namespace json_detail

/// The JSON value of a record, array or plain value.
template <class T>
JsonValue ToJsonValue(const T& value) {
    return json_detail::Encode(value);
}

/// JSON text of a record, array or plain value.
template <class T>
std::string ToJson(const T& value, JsonFormat format = JsonFormat::Compact) {
    return WriteJson(ToJsonValue(value), format);
}

/// Converts a parsed value. T is default-constructed first, so members that are absent keep
/// their defaults. A T with `static T FromJson(const platform::JsonValue&)` is built by it.
template <class T>
JsonResult<T> FromJsonValue(const JsonValue& value) {
    try {
        T out{};
        json_detail::Decode(value, out);
        return JsonResult<T>::Success(std::move(out));
    } catch (const JsonFieldError& e) {
        return JsonResult<T>::Failure(json_detail::DescribeFieldError(e));
    } catch (const std::exception& e) {
        return JsonResult<T>::Failure(e.what());
    }
}

/// Parses and converts text; the error says whether the text or a field was at fault.
template <class T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<JsonValue> parsed = ParseJson(text);
    if (!parsed) return JsonResult<T>::Failure(parsed.Error());
    return FromJsonValue<T>(parsed.Value());
}

}  // namespace platform

#define TARNHOLD_JSON_TO_MEMBER(member) ::platform::json_detail::WriteMember(tarnhold_j, #member, tarnhold_t.member);
#define TARNHOLD_JSON_FROM_MEMBER(member) ::platform::json_detail::ReadMember(tarnhold_j, #member, tarnhold_t.member);
#define TARNHOLD_JSON_WRITE_MEMBER(member) tarnhold_w.Member(#member, tarnhold_t.member);

/// Inside a struct: JSON conversion of the listed members, written in the order listed (list
/// them in declaration order), for the general JSON value and for JsonWriter. At most 63 members.
/// A record local to one source file may only ever be read or only written, hence [[maybe_unused]].
#define TARNHOLD_JSON_RECORD(Type, ...)                                                             \
    [[maybe_unused]] friend void to_json(::platform::JsonValue& tarnhold_j, const Type& tarnhold_t) { \
        tarnhold_j = ::platform::JsonValue::object();                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_TO_MEMBER, __VA_ARGS__))           \
    }                                                                                              \
    [[maybe_unused]] friend void from_json(const ::platform::JsonValue& tarnhold_j, Type& tarnhold_t) { \
        ::platform::json_detail::RequireObject(tarnhold_j);                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_FROM_MEMBER, __VA_ARGS__))         \
    }                                                                                              \
    template <class TarnholdWriter>                                                                \
    friend void tarnhold_write_json(TarnholdWriter& tarnhold_w, const Type& tarnhold_t) {          \
        tarnhold_w.BeginObject();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_WRITE_MEMBER, __VA_ARGS__))        \
        tarnhold_w.EndObject();                                                                    \
    }

/// The same, outside the struct, in the struct's own namespace; for records whose header should
/// not know about JSON or whose members are all public.
#define TARNHOLD_JSON_RECORD_NON_INTRUSIVE(Type, ...)                                               \
    inline void to_json(::platform::JsonValue& tarnhold_j, const Type& tarnhold_t) {               \
        tarnhold_j = ::platform::JsonValue::object();                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_TO_MEMBER, __VA_ARGS__))           \
    }                                                                                              \
    inline void from_json(const ::platform::JsonValue& tarnhold_j, Type& tarnhold_t) {             \
        ::platform::json_detail::RequireObject(tarnhold_j);                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_FROM_MEMBER, __VA_ARGS__))         \
    }                                                                                              \
    template <class TarnholdWriter>                                                                \
    void tarnhold_write_json(TarnholdWriter& tarnhold_w, const Type& tarnhold_t) {                 \
        tarnhold_w.BeginObject();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNHOLD_JSON_WRITE_MEMBER, __VA_ARGS__))        \
        tarnhold_w.EndObject();                                                                    \
    }
