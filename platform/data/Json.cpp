/*
 * Turns JSON text into values and back, and builds the errors thrown by the header's conversion
 * templates. A Fail function throws a JsonFieldError with an empty path, the enclosing readers
 * lengthen it through Within as it unwinds, and DescribeFieldError makes the final message. Parse
 * errors and excess depth also end as a failed JsonResult, so callers see one kind of failure.
 */
#include "platform/data/Json.h"

#include "platform/log/Log.h"

#include <charconv>

namespace platform {

// The base class is initialized before the members, so the message is built while both strings
// still hold their text.
JsonFieldError::JsonFieldError(std::string path, std::string detail)
    : std::runtime_error(path.empty() ? detail : path + ": " + detail),
      m_path(std::move(path)),
      m_detail(std::move(detail)) {}

JsonFieldError JsonFieldError::Within(std::string_view member) const {
    std::string path(member);
    if (!m_path.empty()) {
        // Paths grow from the inside out: towerType, then [3] gives [3].towerType, then tiles
        // gives tiles[3].towerType. An index attaches without a dot.
        if (m_path.front() != '[') path += '.';
        path += m_path;
    }
    return JsonFieldError(std::move(path), m_detail);
}

std::string WriteJson(const JsonValue& value, JsonFormat format) {
    const int indent = format == JsonFormat::Indented ? 4 : -1;
    try {
        return value.dump(indent, ' ', false, JsonValue::error_handler_t::strict);
    } catch (const nlohmann::json::type_error& e) {
        // Only bad UTF-8 gets here. Failing would lose the whole record over one byte.
        Log::Warning("JSON: writing text with invalid UTF-8, bad bytes replaced ({})", e.what());
        return value.dump(indent, ' ', false, JsonValue::error_handler_t::replace);
    }
}

namespace {

// Not a std::exception, so it stays apart from the library's own errors and gets its own message
// in ParseJson.
struct TooDeep {};

}  // namespace

JsonResult<JsonValue> ParseJson(std::string_view text) {
    // The parser itself does not recurse, but writing or converting a value does; a limit keeps
    // hostile text from reaching code that would.
    auto limitDepth = [](int depth, JsonValue::parse_event_t event, JsonValue&) {
        if (depth > kMaxJsonDepth &&
            (event == JsonValue::parse_event_t::object_start || event == JsonValue::parse_event_t::array_start))
            throw TooDeep{};
        // True keeps the element; false would make the parser drop it from the result.
        return true;
    };
    try {
        return JsonResult<JsonValue>::Success(JsonValue::parse(text.begin(), text.end(), limitDepth));
    } catch (const TooDeep&) {
        return JsonResult<JsonValue>::Failure("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                                              " levels");
    } catch (const nlohmann::json::exception& e) {
        return JsonResult<JsonValue>::Failure(e.what());
    }
}

namespace json_detail {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = static_cast<double>(value);
    // The detour through text picks the double: 0.1f prints as 0.1, which reads back as the double
    // 0.1. If a conversion fails, out keeps the plain widening.
    if (ec == std::errc()) std::from_chars(buffer, end, out);
    return out;
}

std::string TypeNameOf(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::object: return "an object";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: return "a number";
        case JsonValue::value_t::null: return "null";
        default: return "nothing";
    }
}

// ReadMember skips a null member before this check, but a null element in a vector of records
// fails here.
void RequireObject(const JsonValue& value) {
    if (!value.is_object()) FailExpected("an object", value);
}

std::string ElementPath(std::size_t index) { return fmt::format("[{}]", index); }

void FailExpected(const char* expected, const JsonValue& value) {
    throw JsonFieldError("", fmt::format("expected {}, got {}", expected, TypeNameOf(value)));
}

void FailOutOfRange(const JsonValue& value) {
    throw JsonFieldError("", fmt::format("{} is out of range", value.dump()));
}

void FailNotInteger(const JsonValue& value) {
    throw JsonFieldError("", fmt::format("expected an integer, got {}", value.dump()));
}

void FailElementCount(std::size_t expected, std::size_t got) {
    throw JsonFieldError("", fmt::format("expected {} elements, got {}", expected, got));
}

std::string DescribeFieldError(const JsonFieldError& error) {
    // An empty path means the outermost value itself was wrong, so there is no field to name.
    if (error.Path().empty()) return error.Detail();
    return fmt::format("field '{}': {}", error.Path(), error.Detail());
}

}  // namespace json_detail

}  // namespace platform
