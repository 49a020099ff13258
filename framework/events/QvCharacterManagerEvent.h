#pragma once
// Commands for the character manager: load, select and unlock characters and add-ons,
// and keep the stored data and the interface in step.

#include "framework/events/QvCharacterTypes.h"
#include <cstdint>

namespace Quorvel::Events {

enum class QvCharacterManagerEvents : std::int32_t { LoadCharacter = 0, SelectCharacter = 1, LoadAddon = 2, SelectAddon = 3, UnlockCharacter = 4, UnlockAddon = 5, SyncData = 6, RefreshUI = 7, LoadData = 8, LoadAddonData = 9 };

class QvCharacterManagerEvent {
public:
    QvCharacterManagerEvents Event{};
    Characters::QvCharacterDataSo* CharacterData = nullptr;
    Characters::QvCharacterAddonSo* CharacterAddon = nullptr;
    QvCharacterAddonsType AddonType{};
    bool AutoSelect = false;

    static void LoadCharacter(bool autoSelectIfUnlocked);
    static void LoadCharacter(Characters::QvCharacterDataSo* characterToLoad, bool autoSelectIfUnlocked);
    static void SelectCharacter();
    static void SelectCharacter(Characters::QvCharacterDataSo* characterToSelect);
    static void LoadAddon(Characters::QvCharacterAddonSo* addonToLoad, bool autoSelectIfUnlocked);
    static void SelectAddon();
    static void SelectAddon(Characters::QvCharacterAddonSo* addonToSelect);
    static void UnlockCharacter(bool autoSelectOnUnlock);
    static void UnlockCharacter(Characters::QvCharacterDataSo* characterToUnlock, bool autoSelectOnUnlock);
    static void UnlockAddon(bool autoSelectOnUnlock);
    static void UnlockAddon(Characters::QvCharacterAddonSo* addonToUnlock, bool autoSelectOnUnlock);
    static void SyncData();
    static void RefreshUI();
    static void LoadData();
    static void LoadAddonData(QvCharacterAddonsType addonType, bool autoSelectIfUnlocked);
    // A definition passed alone would otherwise turn into the bool of the one-argument forms.
    template <class P> static void LoadCharacter(P*) = delete;
    template <class P> static void UnlockCharacter(P*) = delete;
    template <class P> static void UnlockAddon(P*) = delete;

private:
    static QvCharacterManagerEvent _e;
};

}  // namespace Quorvel::Events
