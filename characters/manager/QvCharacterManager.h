#pragma once
// The one character manager of the process: which character the player has, which one and which
// add-on the selection screen shows, and every command that changes them. Commands arrive as
// QvCharacterManagerEvent records (and, from the selection screen's buttons, as button presses);
// every change ends in a sync that stores all characters as one JSON text ("QvAllCharactersData")
// and asks the interface to refresh. The selection screen's load, select and buy buttons reach it
// through their presses (QvUIButtonEvent).
//
//   QvCharacterManagerEvent::LoadCharacter(someCharacter, false);   // the screen shows it
//   QvCharacterManagerEvent::UnlockCharacter(true);                 // bought: unlock and select
//
// After any sync exactly one character is selected (the first definition when none was).
// Log lines appear only in development runs, with enableEditorLogs.

#include "characters/data/QvCharacterDataSo.h"
#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCharacterManagerEvent.h"
#include "framework/events/QvUIButtonEvent.h"

#include <string>
#include <vector>

namespace Quorvel::Characters {

class QvCharacterManager : public Core::QvPersistentSingleton<QvCharacterManager>,
                           public Events::IQvEventListener<Events::QvCharacterManagerEvent>,
                           public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    std::string charactersDataPath = "CharactersData/";
    std::vector<QvCharacterDataSo*> charactersData;  ///< every definition, in loading order
    bool enableEditorLogs = true;
    QvCharacterDataSo* SelectedPlayerData = nullptr;
    QvCharacterDataSo* LoadedCharacterData = nullptr;

    QvCharacterAddonSo* LoadedCharacterAddon() const { return _loadedCharacterAddon; }
    void SetLoadedCharacterAddon(QvCharacterAddonSo* addon) { _loadedCharacterAddon = addon; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadCharacter(QvCharacterDataSo* character, bool selectIfUnlocked);
    void SelectCharacter();
    void SelectCharacter(QvCharacterDataSo* character);
    void UnlockCharacter(bool selectOnUnlock);
    void UnlockCharacter(QvCharacterDataSo* character, bool selectOnUnlock);
    void LoadCharacterAddon(QvCharacterAddonSo* addon, bool selectIfUnlocked);
    void SelectCharacterAddon();
    void SelectCharacterAddon(QvCharacterAddonSo* addon);
    void UnlockCharacterAddon(bool selectOnUnlock);
    void UnlockCharacterAddon(QvCharacterAddonSo* addon, bool autoSelectOnUnlock);
    void LoadAddonData(QvCharacterAddonsType type);
    /// Restores the stored text (when there is one) and syncs.
    void LoadData();
    /// Selection rule, stored text, RefreshUI.
    void SyncData();

    /// The loaded character has the add-on.
    bool IsAvailable(const QvCharacterAddonSo* addon) const;
    /// A character is loaded and has add-ons of that kind.
    bool IsAvailable(QvCharacterAddonsType type) const;
    bool IsLoaded(const QvCharacterDataSo* character) const { return character && character == LoadedCharacterData; }
    bool IsLoaded(const QvCharacterAddonSo* addon) const { return addon && addon == _loadedCharacterAddon; }
    /// The loaded add-on is of that kind.
    bool IsLoaded(QvCharacterAddonsType type) const;
    /// Selected on the loaded character.
    bool IsSelected(const QvCharacterAddonSo* addon) const;

    void OnQvEvent(Events::QvCharacterManagerEvent e) override;
    /// Presses of the selection screen's buttons, told apart by their class.
    void OnQvEvent(Events::QvUIButtonEvent e) override;

protected:
    /// Only the instance that holds the singleton's place answers commands.
    bool IsSurvivingInstance();
    template <class... Args>
    void EditorLog(std::string_view format, Args&&... args);

private:
    void Restore(const std::string& stored);
    void SelectExactly(int id);

    QvCharacterAddonSo* _loadedCharacterAddon = nullptr;
    bool _revertable = false;  // definitions carry a development-run copy to put back
};

}  // namespace Quorvel::Characters
