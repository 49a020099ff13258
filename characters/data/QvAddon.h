#pragma once
// What one add-on is: its price, its state, and for a character's add-on the kind it is and the
// character it belongs to.

#include "framework/events/QvCharacterTypes.h"
#include "platform/render/Image.h"

#include <string>

namespace Quorvel::Characters {

using Events::QvCharacterAddonsType;

/// The stored face of an add-on. `Cost` is in the framework's points.
struct QvAddon {
    int Id = 1;
    platform::Sprite Icon;
    int Cost = 20;
    int AdCountToUnlock = 1;  ///< advertisements still to watch before it unlocks
    bool IsLocked = true;
    bool IsSelected = false;
};

struct QvCharacterAddon : QvAddon {
    bool UniversalAddon = true;           ///< may be worn by several characters
    QvCharacterDataSo* Character = nullptr;  ///< the character it belongs to (none for some universal ones)
    QvCharacterAddonsType AddonType = QvCharacterAddonsType::Hat;
};

/// The kind's name as the interface and the stored text spell it ("Hat", "BackPack"); "" for a
/// value that is no kind.
std::string AddonKindName(QvCharacterAddonsType type);
/// The kind named by `name`; false when no kind has that name.
bool AddonKindFromName(std::string_view name, QvCharacterAddonsType& type);
/// Every kind, in the order of their numbers.
inline constexpr QvCharacterAddonsType kAllAddonKinds[] = {
    QvCharacterAddonsType::Torso,   QvCharacterAddonsType::Legs,     QvCharacterAddonsType::Gloves,
    QvCharacterAddonsType::Hat,     QvCharacterAddonsType::Glasses,  QvCharacterAddonsType::BackPack,
    QvCharacterAddonsType::Hair,    QvCharacterAddonsType::Shoes,    QvCharacterAddonsType::EyeBrows,
};

}  // namespace Quorvel::Characters
