#pragma once
// Add-on definitions: one asset per add-on, of a kind-specific class. The character manager and the
// dressing component change their records while the game runs (unlocking, selecting); the authored
// values come back at every start of the manager, and the stored text puts the player's state on top.

#include "characters/data/QvAddon.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::Characters {

class QvCharacterAddonSo {
public:
    /// The default record: Id 1, no icon, Cost 20, one advertisement, locked, not selected,
    /// universal, no character, a hat.
    QvCharacterAddonSo() = default;
    virtual ~QvCharacterAddonSo() = default;
    QvCharacterAddonSo(const QvCharacterAddonSo&) = delete;
    QvCharacterAddonSo& operator=(const QvCharacterAddonSo&) = delete;

    QvCharacterAddon CharacterAddon;
    /// Where it came from ("Addons/Hat Cap"), for log lines and the interface's names.
    std::string assetName;

    // Pass-through properties of the record.
    int Id() const { return CharacterAddon.Id; }
    void SetId(int value) { CharacterAddon.Id = value; }
    const platform::Sprite& Icon() const { return CharacterAddon.Icon; }
    void SetIcon(platform::Sprite value) { CharacterAddon.Icon = std::move(value); }
    int Cost() const { return CharacterAddon.Cost; }
    void SetCost(int value) { CharacterAddon.Cost = value; }
    int AdCountToUnlock() const { return CharacterAddon.AdCountToUnlock; }
    void SetAdCountToUnlock(int value) { CharacterAddon.AdCountToUnlock = value; }
    bool IsLocked() const { return CharacterAddon.IsLocked; }
    void SetIsLocked(bool value) { CharacterAddon.IsLocked = value; }
    bool IsSelected() const { return CharacterAddon.IsSelected; }
    void SetIsSelected(bool value) { CharacterAddon.IsSelected = value; }
    bool UniversalAddon() const { return CharacterAddon.UniversalAddon; }
    void SetUniversalAddon(bool value) { CharacterAddon.UniversalAddon = value; }
    QvCharacterDataSo* Character() const { return CharacterAddon.Character; }
    void SetCharacter(QvCharacterDataSo* value) { CharacterAddon.Character = value; }
    QvCharacterAddonsType AddonType() const { return CharacterAddon.AddonType; }
    void SetAddonType(QvCharacterAddonsType value) { CharacterAddon.AddonType = value; }
};

/// The kind-specific definitions. Each starts from the kind's default record.
template <QvCharacterAddonsType Kind>
class QvCharacterKindAddonSo : public QvCharacterAddonSo {
public:
    QvCharacterKindAddonSo() { CharacterAddon.AddonType = Kind; }
};

using QvCharacterLegsAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::Legs>;
using QvCharacterGlovesAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::Gloves>;
using QvCharacterHatsAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::Hat>;
using QvCharacterGlassesAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::Glasses>;
using QvCharacterBackPackAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::BackPack>;
using QvCharacterShoesAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::Shoes>;
using QvCharacterEyeBrowsAddonSo = QvCharacterKindAddonSo<QvCharacterAddonsType::EyeBrows>;

/// Hair comes in two cuts: the full one, and a shorter one that fits under a hat.
class QvCharacterHairAddonSo : public QvCharacterAddonSo {
public:
    /// Two advertisements, not universal.
    QvCharacterHairAddonSo() {
        CharacterAddon.AdCountToUnlock = 2;
        CharacterAddon.UniversalAddon = false;
        CharacterAddon.AddonType = QvCharacterAddonsType::Hair;
    }
    platform::MeshPtr FullHairMesh;
    platform::MeshPtr HalfHairMesh;
};

/// A full torso (a robe, a suit of armour) covers the legs, which are then hidden.
class QvCharacterTorsoAddonSo : public QvCharacterAddonSo {
public:
    /// Two advertisements, not universal.
    QvCharacterTorsoAddonSo() {
        CharacterAddon.AdCountToUnlock = 2;
        CharacterAddon.UniversalAddon = false;
        CharacterAddon.AddonType = QvCharacterAddonsType::Torso;
    }
    bool IsFullTorso = false;
    std::vector<QvCharacterAddonsType> AddonsToDisableOnFullTorso{QvCharacterAddonsType::Legs};
    std::vector<QvCharacterAddonsType> AddonsToEnableOnNoFullTorso{QvCharacterAddonsType::Legs};
};

/// A new definition of the kind's class with its default record.
std::unique_ptr<QvCharacterAddonSo> MakeAddonDefinition(QvCharacterAddonsType type);

}  // namespace Quorvel::Characters
