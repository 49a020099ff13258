#pragma once
// The character and add-on definitions of one resource folder, read once and kept for the process.
//
//   CharactersData/<name>.json          a character: Id, Icon, Cost, AdCountToUnlock, IsLocked,
//                                       IsSelected, CharacterTemplate, CharacterAddons (add-on file
//                                       names, without ".json")
//   CharactersData/Addons/<name>.json   an add-on: AddonType (a kind's name, "Hat"), Id, Icon, Cost,
//                                       AdCountToUnlock, IsLocked, IsSelected, UniversalAddon,
//                                       Character (the owner's Id); hair adds FullHairMesh and
//                                       HalfHairMesh, a torso IsFullTorso, AddonsToDisableOnFullTorso
//                                       and AddonsToEnableOnNoFullTorso (lists of kind names)
//
// Members left out keep the kind's default record. A file that does not read, or a field that is
// wrong (a kind or a reference that does not exist), is one error line naming the file and the
// field, and that file stays out; the others still load. Icons and meshes are named; content says
// what the names stand for (SetAssetResolvers) before the first load.
//
// The definitions are handed out as stable pointers shared by the manager and the interface (they
// compare them by identity), and they change as the player plays. ResetToAuthored puts the
// authored records back into the same objects, which the manager does at every start so a game
// restarted in the same process begins from the files and the stored text alone.

#include "characters/data/QvCharacterDataSo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Characters {

class QvCharacterLibrary {
public:
    struct Assets {
        std::function<platform::Sprite(std::string_view)> icon;  ///< "" never reaches it
        std::function<platform::MeshPtr(std::string_view)> mesh;
    };
    /// What icon and mesh names stand for. Without resolvers (or for an unknown name) a definition
    /// has no icon or mesh.
    static void SetAssetResolvers(Assets assets);

    /// The folder's library, read on first use. Never null; a folder that does not exist gives an
    /// empty library (with an error line) and is read again next time.
    static QvCharacterLibrary& Load(std::string_view folder);

    /// Characters in natural file-name order.
    const std::vector<QvCharacterDataSo*>& Characters() const { return m_characterView; }
    /// Add-ons in natural file-name order.
    const std::vector<QvCharacterAddonSo*>& Addons() const { return m_addonView; }
    /// The add-on of that kind and Id (the first, should two share them), or nullptr.
    QvCharacterAddonSo* FindAddon(QvCharacterAddonsType type, int id) const;
    /// The character with that Id, or nullptr.
    QvCharacterDataSo* FindCharacter(int id) const;

    /// Authored records back into every definition (the objects stay the same).
    void ResetToAuthored();

private:
    void Read(const std::string& folder);

    std::vector<std::unique_ptr<QvCharacterDataSo>> m_characters;
    std::vector<std::unique_ptr<QvCharacterAddonSo>> m_addons;
    std::vector<QvCharacterDataSo*> m_characterView;
    std::vector<QvCharacterAddonSo*> m_addonView;
    // What the files said, to put back on ResetToAuthored.
    std::vector<QvCharacterData> m_authoredCharacters;
    std::vector<QvCharacterAddon> m_authoredAddons;
    bool m_loaded = false;
};

}  // namespace Quorvel::Characters
