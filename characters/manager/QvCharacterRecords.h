#pragma once
// The stored face of the characters: one record per character with its add-ons' state, kept under
// "QvAllCharactersData" in the framework's array wrapper ({"items":[...]}). Only what the player
// changes is stored (locks, selections, advertisements still to watch); prices, icons, templates and
// meshes come from the definitions, so a price changed in content reaches every player.

#include "characters/data/QvCharacterDataSo.h"
#include "platform/data/Json.h"

#include <string>
#include <vector>

namespace Quorvel::Characters {

struct StoredAddon {
    std::string AddonType;  ///< the kind's name, "Hat"
    int Id = 0;
    int AdCountToUnlock = 0;
    bool IsLocked = true;
    bool IsSelected = false;
    TARNHOLD_JSON_RECORD(StoredAddon, AddonType, Id, AdCountToUnlock, IsLocked, IsSelected)
};

struct StoredCharacter {
    int Id = 0;
    int AdCountToUnlock = 0;
    bool IsLocked = true;
    bool IsSelected = false;
    std::vector<StoredAddon> CharacterAddons;
    TARNHOLD_JSON_RECORD(StoredCharacter, Id, AdCountToUnlock, IsLocked, IsSelected, CharacterAddons)

    static StoredCharacter From(const QvCharacterDataSo& character);
    /// Puts the stored state on the definition. Add-ons the character does not have (by kind and
    /// Id) are logged and skipped.
    void ApplyTo(QvCharacterDataSo& character) const;
};

}  // namespace Quorvel::Characters
