#pragma once
// Arrays of records as JSON text of the form {"items":[...]}, compact unless asked otherwise.
// A record type T needs to_json/from_json for platform::JsonValue (the platform's JSON records,
// platform/data/Json.h), writing its members in declaration order and reading them strictly: a
// member of the wrong type fails the record with a platform::JsonFieldError naming it.
//
// Nothing here throws: text that is not JSON, or a record that does not read, comes back as an
// error.

#include "platform/data/Json.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnhold {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
    };

    /// A record that did not read: its place in "items", its own text and why.
    struct RecordError {
        std::size_t index = 0;
        std::string text;
        std::string error;
    };

    /// Reads every record that reads, in order, into `out`; the others go to `bad`. False (with
    /// `error`) only when the text is not a wrapper at all; the empty string holds no records.
    template <class T>
    static bool ReadEach(std::string_view json, std::vector<T>& out, std::vector<RecordError>& bad, std::string& error) {
        out.clear();
        bad.clear();
        if (json.empty()) return true;
        platform::JsonResult<platform::JsonValue> parsed = platform::ParseJson(json);
        if (!parsed) {
            error = parsed.Error();
            return false;
        }
        const platform::JsonValue& root = parsed.Value();
        if (!root.is_object()) {
            error = "not a JSON object";
            return false;
        }
        const auto items = root.find("items");
        if (items == root.end()) return true;  // a wrapper without items holds none
        if (!items->is_array()) {
            error = "\"items\" is not an array";
            return false;
        }
        out.reserve(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            platform::JsonResult<T> record = platform::FromJsonValue<T>((*items)[i]);
            if (record) out.push_back(std::move(record).Value());
            else bad.push_back({i, platform::WriteJson((*items)[i]), record.Error()});
        }
        return true;
    }

    /// All or nothing: the items of `json` (none for the empty string), or false with the reason in
    /// `error` and `out` left empty when the text or any record does not read.
    template <class T>
    static bool TryFromJson(std::string_view json, std::vector<T>& out, std::string& error) {
        std::vector<RecordError> bad;
        if (!ReadEach(json, out, bad, error)) return false;
        if (bad.empty()) return true;
        out.clear();
        error = "items[" + std::to_string(bad.front().index) + "]: " + bad.front().error;
        return false;
    }

    /// The items of `json`; empty for the empty string and for text that cannot be read.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        std::vector<T> out;
        std::string error;
        TryFromJson(json, out, error);
        return out;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        platform::JsonValue wrapper = platform::JsonValue::object();
        wrapper["items"] = platform::JsonValue::array();
        for (const T& item : array) wrapper["items"].push_back(platform::ToJsonValue(item));
        return platform::WriteJson(wrapper, prettyPrint ? platform::JsonFormat::Indented : platform::JsonFormat::Compact);
    }
};

}  // namespace tarnhold
