#pragma once
// A character definition: its price and state, the template the game builds it from, and every
// add-on it can wear.

#include "characters/data/QvCharacterAddonSo.h"
#include "platform/core/Templates.h"

#include <optional>
#include <string>
#include <vector>

namespace Quorvel::Characters {

struct QvCharacterData {
    int Id = 1;
    platform::Sprite Icon;
    int Cost = 20;
    int AdCountToUnlock = 1;
    bool IsLocked = true;
    bool IsSelected = false;
    platform::Template CharacterTemplate;  ///< what the game instantiates; unset for none
    std::vector<QvCharacterAddonSo*> CharacterAddons;  ///< may hold empty entries, which count as nothing

    /// Copies every field.
    void SetData(const QvCharacterData& other) { *this = other; }
    /// The first entry that is `addon` itself; nullptr when the character does not have it.
    QvCharacterAddonSo* GetCharacterAddonData(const QvCharacterAddonSo* addon) const;
};

class QvCharacterDataSo {
public:
    /// The default record: Id 1, no icon, Cost 20, one advertisement, locked, not selected, no
    /// template, no add-ons.
    QvCharacterDataSo() = default;
    QvCharacterDataSo(const QvCharacterDataSo&) = delete;
    QvCharacterDataSo& operator=(const QvCharacterDataSo&) = delete;

    QvCharacterData CharacterData;
    std::string assetName;  ///< where it came from, for log lines

    /// The non-empty entries of that kind, in order.
    std::vector<QvCharacterAddonSo*> GetCharacterAddons(QvCharacterAddonsType type) const;
    bool Contains(const QvCharacterAddonSo* addon) const;
    /// Some non-empty entry is of that kind.
    bool Contains(QvCharacterAddonsType type) const;
    /// The entry's flag; an add-on the character does not have counts as not selected.
    bool IsSelectedAddon(const QvCharacterAddonSo* addon) const;
    /// The entry's flag; an add-on the character does not have counts as locked.
    bool IsLockedAddon(const QvCharacterAddonSo* addon) const;
    /// The first selected entry of that kind; nullptr when there is none.
    QvCharacterAddonSo* GetSelectedAddon(QvCharacterAddonsType type) const;
    /// Deselects every entry of the add-on's kind with another Id, and selects the add-on.
    void SelectAddon(QvCharacterAddonSo* addon);
    /// Unlocks the character's entry for the add-on (nothing when it has none).
    void UnlockAddon(const QvCharacterAddonSo* addon);
    void SelectCharacter() { CharacterData.IsSelected = true; }
    void UnlockCharacter() { CharacterData.IsLocked = false; }

    /// Keeps a copy of the record, and puts it back. Development runs take the copy at start and
    /// put it back at the end, so that playing never changes the authored definitions.
    void SaveRevertableData() { _revertableData = CharacterData; }
    void RevertDataInEditor() {
        if (_revertableData) CharacterData = *_revertableData;
    }

private:
    std::optional<QvCharacterData> _revertableData;
};

}  // namespace Quorvel::Characters
