#pragma once
// What the character records of the bus refer to. The character module defines the two
// definition assets; records hold them by pointer (definition assets live for the process).

#include <cstdint>

namespace Quorvel::Characters {
class QvCharacterDataSo;
class QvCharacterAddonSo;
}  // namespace Quorvel::Characters

namespace Quorvel::Events {

/// Kinds of add-on; there is no kind 0.
enum class QvCharacterAddonsType : std::int32_t {
    Torso = 1,
    Legs = 2,
    Gloves = 3,
    Hat = 4,
    Glasses = 5,
    BackPack = 6,
    Hair = 7,
    Shoes = 8,
    EyeBrows = 9,
};

}  // namespace Quorvel::Events
