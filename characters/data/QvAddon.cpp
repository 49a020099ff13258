/*
 * Translates add-on kinds to and from their names through one table indexed by the kind's number.
 */
#include "characters/data/QvAddon.h"

namespace Quorvel::Characters {
namespace {
// The order must follow the enumeration's numbers: Hat is 4, and entry 4 is its name.
constexpr std::string_view kKindNames[] = {"", "Torso", "Legs", "Gloves", "Hat", "Glasses", "BackPack", "Hair", "Shoes", "EyeBrows"};
}

std::string AddonKindName(QvCharacterAddonsType type) {
    const auto index = static_cast<int>(type);
    if (index < 1 || index > 9) return {};
    return std::string(kKindNames[index]);
}

// Matching is exact, so "hat" fails and leaves `type` untouched.
bool AddonKindFromName(std::string_view name, QvCharacterAddonsType& type) {
    for (int i = 1; i <= 9; ++i) {
        if (kKindNames[i] == name) {
            type = static_cast<QvCharacterAddonsType>(i);
            return true;
        }
    }
    return false;
}

}  // namespace Quorvel::Characters
