/*
 * Copies the player's progress between definitions and stored records. From writes what ApplyTo
 * later reads back, with add-ons identified by kind name and Id together.
 */
#include "characters/manager/QvCharacterRecords.h"

#include "platform/log/Log.h"

namespace Quorvel::Characters {

StoredCharacter StoredCharacter::From(const QvCharacterDataSo& character) {
    const QvCharacterData& data = character.CharacterData;
    // Filled by position, so the values must follow the member order of StoredCharacter.
    StoredCharacter record{data.Id, data.AdCountToUnlock, data.IsLocked, data.IsSelected, {}};
    for (const QvCharacterAddonSo* addon : data.CharacterAddons) {
        if (!addon) continue;
        record.CharacterAddons.push_back({AddonKindName(addon->AddonType()), addon->Id(), addon->AdCountToUnlock(), addon->IsLocked(), addon->IsSelected()});
    }
    return record;
}

// The caller has already matched the Id, which is not written. An add-on object listed by two
// characters takes its state from whichever record is applied last.
void StoredCharacter::ApplyTo(QvCharacterDataSo& character) const {
    QvCharacterData& data = character.CharacterData;
    data.AdCountToUnlock = AdCountToUnlock;
    data.IsLocked = IsLocked;
    data.IsSelected = IsSelected;
    for (const StoredAddon& stored : CharacterAddons) {
        QvCharacterAddonsType kind{};
        QvCharacterAddonSo* addon = nullptr;
        // An unknown kind name leaves addon null and so ends in the same warning as an unknown Id.
        if (AddonKindFromName(stored.AddonType, kind)) {
            for (QvCharacterAddonSo* entry : data.CharacterAddons)
                if (entry && entry->AddonType() == kind && entry->Id() == stored.Id) addon = entry;
        }
        if (!addon) {
            platform::Log::Warning("QvCharacterManager: the stored add-on {} {} is not one of character {}; skipped",
                                stored.AddonType, stored.Id, Id);
            continue;
        }
        addon->SetAdCountToUnlock(stored.AdCountToUnlock);
        addon->SetIsLocked(stored.IsLocked);
        addon->SetIsSelected(stored.IsSelected);
    }
}

}  // namespace Quorvel::Characters
