#pragma once
// Arrays of records as JSON text of the form {"items":[...]}, compact unless asked otherwise.
// A record type T needs to_json/from_json for nlohmann::ordered_json, writing its members in
// declaration order.

#include <nlohmann/json.hpp>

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

    /// The items of `json`; an empty array for the empty string. Text that is not of the form
    /// above gives false with the reason in `error`, and `out` is left empty.
    template <class T>
    static bool TryFromJson(std::string_view json, std::vector<T>& out, std::string& error) {
        out.clear();
        if (json.empty()) return true;
        try {
            const auto parsed = nlohmann::ordered_json::parse(json);
            if (!parsed.is_object()) {
                error = "not a JSON object";
                return false;
            }
            const auto items = parsed.find("items");
            if (items == parsed.end()) return true;  // a wrapper without items holds none
            if (!items->is_array()) {
                error = "\"items\" is not an array";
                return false;
            }
            std::vector<T> result;
            result.reserve(items->size());
            for (const auto& item : *items) result.push_back(item.template get<T>());
            out = std::move(result);
            return true;
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return false;
        }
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
        nlohmann::ordered_json wrapper;
        wrapper["items"] = nlohmann::ordered_json::array();
        for (const T& item : array) wrapper["items"].push_back(item);
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }
};

}  // namespace tarnhold
