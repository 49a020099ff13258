/*
 * Looks up a character's add-ons and changes their selected and locked flags. The flags live in
 * the add-on definitions, and the character's list holds only pointers to them, so a change shows
 * for each character that lists the same definition. Membership goes by pointer identity, whereas
 * SelectAddon compares kind and Id.
 */
#include "characters/data/QvCharacterDataSo.h"

#include <algorithm>

namespace Quorvel::Characters {

QvCharacterAddonSo* QvCharacterData::GetCharacterAddonData(const QvCharacterAddonSo* addon) const {
    if (!addon) return nullptr;
    // Empty entries cannot match here, since a null `addon` has already returned.
    auto found = std::find(CharacterAddons.begin(), CharacterAddons.end(), addon);
    return found == CharacterAddons.end() ? nullptr : *found;
}

std::vector<QvCharacterAddonSo*> QvCharacterDataSo::GetCharacterAddons(QvCharacterAddonsType type) const {
    std::vector<QvCharacterAddonSo*> found;
    for (QvCharacterAddonSo* addon : CharacterData.CharacterAddons)
        if (addon && addon->AddonType() == type) found.push_back(addon);
    return found;
}

bool QvCharacterDataSo::Contains(const QvCharacterAddonSo* addon) const {
    return CharacterData.GetCharacterAddonData(addon) != nullptr;
}

bool QvCharacterDataSo::Contains(QvCharacterAddonsType type) const {
    return std::any_of(CharacterData.CharacterAddons.begin(), CharacterData.CharacterAddons.end(),
                       [type](const QvCharacterAddonSo* addon) { return addon && addon->AddonType() == type; });
}

bool QvCharacterDataSo::IsSelectedAddon(const QvCharacterAddonSo* addon) const {
    const QvCharacterAddonSo* entry = CharacterData.GetCharacterAddonData(addon);
    return entry && entry->IsSelected();
}

bool QvCharacterDataSo::IsLockedAddon(const QvCharacterAddonSo* addon) const {
    const QvCharacterAddonSo* entry = CharacterData.GetCharacterAddonData(addon);
    return !entry || entry->IsLocked();
}

QvCharacterAddonSo* QvCharacterDataSo::GetSelectedAddon(QvCharacterAddonsType type) const {
    for (QvCharacterAddonSo* addon : CharacterData.CharacterAddons)
        if (addon && addon->AddonType() == type && addon->IsSelected()) return addon;
    return nullptr;
}

void QvCharacterDataSo::SelectAddon(QvCharacterAddonSo* addon) {
    if (!addon) return;
    // With hats 1, 2 and 3 in the list, selecting hat 3 clears 1 and 2; other kinds keep their
    // flags.
    for (QvCharacterAddonSo* entry : CharacterData.CharacterAddons)
        if (entry && entry->AddonType() == addon->AddonType() && entry->Id() != addon->Id()) entry->SetIsSelected(false);
    addon->SetIsSelected(true);
}

void QvCharacterDataSo::UnlockAddon(const QvCharacterAddonSo* addon) {
    // The lookup hands back the list's own non-const pointer, which is why an add-on passed as
    // const can still be unlocked.
    if (QvCharacterAddonSo* entry = CharacterData.GetCharacterAddonData(addon)) entry->SetIsLocked(false);
}

}  // namespace Quorvel::Characters
