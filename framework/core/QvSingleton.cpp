/*
 * Builds the object name by copying the type name and turning each "::" into one dot.
 */
#include "framework/core/QvSingleton.h"

namespace Quorvel::Core::detail {

std::string AutoCreatedName(const std::string& typeName) {
    std::string name = "AutoCreated_";
    name.reserve(name.size() + typeName.size());
    for (std::size_t i = 0; i < typeName.size(); ++i) {
        if (typeName.compare(i, 2, "::") == 0) {
            name += '.';
            // Skips the second colon, so "A::B" gives "AutoCreated_A.B".
            ++i;
        } else {
            name += typeName[i];
        }
    }
    return name;
}

}  // namespace Quorvel::Core::detail
