#pragma once
// Bare arrays through the engine's JSON records: an array of T is written as the object
// {"items":[...]}, each element with its members in declaration order, and read back the same way.
//
//   std::string text = QvJsonHelper::ToJson(quests);                 // {"items":[{...},{...}]}
//   auto back = QvJsonHelper::FromJson<QvQuestData>(text);           // std::optional<std::vector<...>>
//
// T needs the engine's JSON conversion (TARNHOLD_JSON_RECORD, platform/data/Json.h).

#include "platform/core/Object.h"
#include "platform/data/Json.h"
#include "platform/log/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Core {

class QvJsonHelper {
public:
    QvJsonHelper() = delete;

    template <class T>
    struct Wrapper {
        std::vector<T> items;
        TARNHOLD_JSON_RECORD(Wrapper, items)
    };

    /// The array held by a wrapper text. "" gives an empty array. A text without an "items" member
    /// (or with a null one) gives no array, as does text that cannot be read as a wrapper of T; the
    /// latter also writes an error line. Callers that store the result should not overwrite their
    /// stored text when there is no array, or unreadable data would be lost for good.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        if (json.empty()) return std::vector<T>{};
        platform::JsonResult<platform::JsonValue> parsed = platform::ParseJson(json);
        if (!parsed) {
            platform::Log::Error("QvJsonHelper: unreadable JSON text: {}", parsed.Error());
            return std::nullopt;
        }
        const platform::JsonValue& value = parsed.Value();
        if (value.is_object()) {
            auto items = value.find("items");
            if (items == value.end() || items->is_null()) return std::nullopt;
        }
        platform::JsonResult<Wrapper<T>> wrapper = platform::FromJsonValue<Wrapper<T>>(value);
        if (!wrapper) {
            platform::Log::Error("QvJsonHelper: the text is not an array of {}: {}", platform::TypeName<T>(),
                                 wrapper.Error());
            return std::nullopt;
        }
        return std::move(wrapper.Value().items);
    }

    /// Compact text of the wrapper; indented (four spaces) when `prettyPrint` is true.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return platform::ToJson(wrapper, prettyPrint ? platform::JsonFormat::Indented : platform::JsonFormat::Compact);
    }
};

}  // namespace Quorvel::Core
