/*
 * Carries out the character commands on the shared definitions. A button press becomes a command
 * event, the event handler picks the overload with or without a named target, and changes to locks
 * or selections lead to SyncData, which settles the selection before it writes anything. Commands
 * that name no target work on the loaded character or the loaded add-on, so a load has to come
 * before them. Awake fills charactersData, which restoring, selecting and syncing all walk
 * through.
 */
#include "characters/manager/QvCharacterManager.h"

#include "characters/data/QvCharacterLibrary.h"
#include "characters/manager/QvCharacterRecords.h"
#include "characters/ui/QvCharacterButtons.h"
#include "characters/ui/QvUnlockButton.h"
#include "framework/core/QvConstants.h"
#include "framework/core/QvDevelopment.h"
#include "framework/core/QvJsonHelper.h"
#include "framework/events/QvEventManager.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

namespace Quorvel::Characters {

using Events::QvCharacterManagerEvent;
using Events::QvCharacterManagerEvents;
using Key = Core::QvConstants::QvData::QvPrefs;

// Returns before formatting unless both the switch and the development run allow it. The format is
// handed over as a runtime string, so a placeholder that does not match its argument shows up when
// the line is logged, not when it is built.
template <class... Args>
void QvCharacterManager::EditorLog(std::string_view format, Args&&... args) {
    if (!enableEditorLogs || !Core::IsDevelopmentRun()) return;
    platform::Log::Info("QvCharacterManager: {}", fmt::format(fmt::runtime(format), std::forward<Args>(args)...));
}

// The order matters: the definitions are reset first, the development copy is taken from that
// authored state, and only then does LoadData put the player's stored state on top. A copy taken
// after LoadData would hold the player's progress instead. An instance that does not hold the
// singleton's place stops before it touches the shared definitions.
void QvCharacterManager::Awake() {
    QvPersistentSingleton::Awake();
    if (!IsSurvivingInstance()) return;
    QvCharacterLibrary& library = QvCharacterLibrary::Load(charactersDataPath);
    // A game restarted in this process starts from the files and the stored text alone.
    library.ResetToAuthored();
    charactersData = library.Characters();
    if (Core::IsDevelopmentRun()) {
        for (QvCharacterDataSo* character : charactersData) character->SaveRevertableData();
        _revertable = true;
    }
    LoadData();
}

void QvCharacterManager::OnEnable() {
    Events::QvEventManager::AddListener<QvCharacterManagerEvent>(this);
    Events::QvEventManager::AddListener<Events::QvUIButtonEvent>(this);
}

// The flag lets the revert run once per Awake, since only Awake takes the copy; disabling a second
// time leaves the definitions alone. On a surplus instance the flag was never set, so its
// OnDisable cannot revert the definitions the surviving manager is using.
void QvCharacterManager::OnDisable() {
    Events::QvEventManager::RemoveListener<QvCharacterManagerEvent>(this);
    Events::QvEventManager::RemoveListener<Events::QvUIButtonEvent>(this);
    if (_revertable) {
        for (QvCharacterDataSo* character : charactersData) character->RevertDataInEditor();
        _revertable = false;
    }
}

bool QvCharacterManager::IsSurvivingInstance() { return &Instance() == this; }

// --- Stored text ---

void QvCharacterManager::LoadData() {
    // An empty text means nothing is stored yet, so the definitions stay as they are. The sync
    // runs in either case, which is how a first start gets its stored text and its first refresh.
    const std::string stored = platform::StoredSettings::GetString(Key::AllCharactersData, "");
    if (!stored.empty()) Restore(stored);
    SyncData();
}

// Records are matched to definitions by Id and not by position, so content may reorder its files.
// A definition without a record, such as a newly added character, keeps the state it has.
void QvCharacterManager::Restore(const std::string& stored) {
    std::optional<std::vector<StoredCharacter>> records = Core::QvJsonHelper::FromJson<StoredCharacter>(stored);
    if (!records) {
        // The definitions keep their state, and the sync that follows writes a sound text.
        platform::Log::Error("QvCharacterManager: the stored characters cannot be read; starting from the definitions");
        return;
    }
    for (const StoredCharacter& record : *records) {
        QvCharacterDataSo* character = nullptr;
        // The search does not stop at a match, so of several definitions with the same Id the last
        // one takes the record.
        for (QvCharacterDataSo* candidate : charactersData)
            if (candidate->CharacterData.Id == record.Id) character = candidate;
        if (!character) {
            platform::Log::Warning("QvCharacterManager: the stored character {} has no definition; skipped", record.Id);
            continue;
        }
        record.ApplyTo(*character);
    }
}

void QvCharacterManager::SyncData() {
    // Leaves before anything is written, so a folder without characters does not replace the
    // player's stored text with an empty list.
    if (charactersData.empty()) {
        EditorLog("No Characters Data Found At {}", charactersDataPath);
        return;
    }
    SelectedPlayerData = nullptr;
    std::vector<StoredCharacter> records;
    // The first selected definition in list order wins and is unlocked as well, and later ones are
    // cleared. With selection flags false, true, true the second stays selected and the third
    // becomes false.
    for (QvCharacterDataSo* character : charactersData) {
        QvCharacterData& data = character->CharacterData;
        if (data.IsSelected) {
            if (!SelectedPlayerData) {
                SelectedPlayerData = character;
                data.IsLocked = false;
            } else {
                data.IsSelected = false;
            }
        }
    }
    if (!SelectedPlayerData) {
        QvCharacterData& first = charactersData.front()->CharacterData;
        first.IsSelected = true;
        first.IsLocked = false;
    }
    // A separate pass, because the steps above may still change the flags of any definition;
    // records built in the earlier loop could carry a selection that was cleared or given
    // afterwards.
    for (QvCharacterDataSo* character : charactersData) records.push_back(StoredCharacter::From(*character));
    const std::string text = Core::QvJsonHelper::ToJson(records);
    platform::StoredSettings::SetString(Key::AllCharactersData, text);
    QvCharacterManagerEvent::RefreshUI();
    EditorLog("Data Synced => {}", text);
}

// --- Characters ---

void QvCharacterManager::LoadCharacter(QvCharacterDataSo* character, bool selectIfUnlocked) {
    // Set before the event goes out, because the SelectCharacter command without a target works on
    // the loaded character. A null character clears the loaded one and only refreshes. The
    // selecting branch raises no refresh of its own, since the sync after the selection does.
    LoadedCharacterData = character;
    if (selectIfUnlocked && character && !character->CharacterData.IsLocked)
        QvCharacterManagerEvent::SelectCharacter();
    else
        QvCharacterManagerEvent::RefreshUI();
    EditorLog("Loaded Character Data => {}", character ? character->CharacterData.Id : 0);
}

// Writes the flag on every definition, so the old selection is cleared in the same pass: with Ids
// 1, 2, 3 and id 2 the flags become false, true, false. It stores nothing; callers follow it with
// SyncData.
void QvCharacterManager::SelectExactly(int id) {
    for (QvCharacterDataSo* each : charactersData) each->CharacterData.IsSelected = each->CharacterData.Id == id;
}

void QvCharacterManager::SelectCharacter() {
    if (!LoadedCharacterData) return;
    SelectExactly(LoadedCharacterData->CharacterData.Id);
    SyncData();
    EditorLog("Selected Player ID: {}", SelectedPlayerData ? SelectedPlayerData->CharacterData.Id : 0);
}

// Loads the character first, so the screen shows the one being selected. Passing false keeps
// LoadCharacter from raising a SelectCharacter command on top of the selection made here. With
// null the loaded character is cleared and the selection stays as it was.
void QvCharacterManager::SelectCharacter(QvCharacterDataSo* character) {
    LoadCharacter(character, false);
    if (!LoadedCharacterData) return;
    SelectExactly(LoadedCharacterData->CharacterData.Id);
    SyncData();
    EditorLog("Selected Player => : {}", SelectedPlayerData ? SelectedPlayerData->CharacterData.Id : 0);
}

// Each branch syncs once, as SelectCharacter ends in its own SyncData.
void QvCharacterManager::UnlockCharacter(bool selectOnUnlock) {
    if (!LoadedCharacterData) return;
    LoadedCharacterData->UnlockCharacter();
    if (selectOnUnlock)
        SelectCharacter();
    else
        SyncData();
}

// Without selectOnUnlock the loaded character stays what it was, so unlocking another one does not
// change what the screen shows.
void QvCharacterManager::UnlockCharacter(QvCharacterDataSo* character, bool selectOnUnlock) {
    if (!character) return;
    character->UnlockCharacter();
    if (selectOnUnlock)
        SelectCharacter(character);
    else
        SyncData();
}

// --- Add-ons ---

void QvCharacterManager::LoadCharacterAddon(QvCharacterAddonSo* addon, bool selectIfUnlocked) {
    _loadedCharacterAddon = addon;
    QvCharacterManagerEvent::RefreshUI();
    EditorLog("Addon Loaded With Id: {} And Of Type: {}", addon ? addon->Id() : 0,
              addon ? AddonKindName(addon->AddonType()) : std::string());
    // Comes last because SelectCharacterAddon reads the loaded add-on set above. A null add-on
    // clears it and selects nothing.
    if (selectIfUnlocked && addon && !addon->IsLocked()) SelectCharacterAddon();
}

void QvCharacterManager::SelectCharacterAddon() {
    if (!_loadedCharacterAddon) {
        EditorLog("No Addon Is Loaded. Please Load Addon First Before Selection Call");
        return;
    }
    SelectCharacterAddon(_loadedCharacterAddon);
}

void QvCharacterManager::SelectCharacterAddon(QvCharacterAddonSo* addon) {
    if (!LoadedCharacterData) {
        EditorLog("No Character Is Loaded. Make Sure To Call Addon Selection After Loading Character");
        return;
    }
    // The test is by kind: when the loaded character has no add-ons of that kind, neither the
    // selection nor the stored text changes.
    if (!addon || !LoadedCharacterData->Contains(addon->AddonType())) return;
    LoadedCharacterData->SelectAddon(addon);
    SyncData();
    EditorLog("Selected Addon => {} Of Type {}", addon->Id(), AddonKindName(addon->AddonType()));
}

void QvCharacterManager::UnlockCharacterAddon(bool selectOnUnlock) {
    if (!_loadedCharacterAddon) return;
    _loadedCharacterAddon->SetIsLocked(false);
    if (selectOnUnlock)
        SelectCharacterAddon();
    else
        SyncData();
}

// A universal add-on is unlocked through every character, any other through its owner alone. The
// selection that may follow applies to the loaded character, which need not be the owner.
void QvCharacterManager::UnlockCharacterAddon(QvCharacterAddonSo* addon, bool autoSelectOnUnlock) {
    if (!addon) return;
    if (addon->UniversalAddon()) {
        for (QvCharacterDataSo* character : charactersData) character->UnlockAddon(addon);
    } else if (QvCharacterDataSo* owner = addon->Character()) {
        owner->UnlockAddon(addon);
    }
    if (autoSelectOnUnlock)
        SelectCharacterAddon(addon);
    else
        SyncData();
}

void QvCharacterManager::LoadAddonData(QvCharacterAddonsType type) {
    if (!LoadedCharacterData || !LoadedCharacterData->Contains(type)) {
        EditorLog("No Addon Available Of Type {} in Character With Id: {}", AddonKindName(type),
                  LoadedCharacterData ? LoadedCharacterData->CharacterData.Id : 0);
        return;
    }
    // An add-on of this kind is already selected, so it is only shown; false keeps it from being
    // selected again.
    if (QvCharacterAddonSo* selected = LoadedCharacterData->GetSelectedAddon(type)) {
        LoadCharacterAddon(selected, false);
        return;
    }
    // The Contains check above is what lets front() be called here. With nothing selected, the
    // kind's first add-on is taken, and if it is locked it is unlocked and selected too. The final
    // load then only has to show it.
    QvCharacterAddonSo* first = LoadedCharacterData->GetCharacterAddons(type).front();
    LoadedCharacterData->SelectAddon(first);
    if (first->IsLocked()) UnlockCharacterAddon(first, true);
    LoadCharacterAddon(first, false);
}

// --- Queries ---

bool QvCharacterManager::IsAvailable(const QvCharacterAddonSo* addon) const {
    return LoadedCharacterData && LoadedCharacterData->Contains(addon);
}

bool QvCharacterManager::IsAvailable(QvCharacterAddonsType type) const {
    return LoadedCharacterData && LoadedCharacterData->Contains(type);
}

bool QvCharacterManager::IsLoaded(QvCharacterAddonsType type) const {
    return _loadedCharacterAddon && _loadedCharacterAddon->AddonType() == type;
}

bool QvCharacterManager::IsSelected(const QvCharacterAddonSo* addon) const {
    return LoadedCharacterData && LoadedCharacterData->IsSelectedAddon(addon);
}

// --- Commands ---

void QvCharacterManager::OnQvEvent(QvCharacterManagerEvent e) {
    if (!IsSurvivingInstance()) return;
    switch (e.Event) {
        case QvCharacterManagerEvents::LoadCharacter: {
            QvCharacterDataSo* character = e.CharacterData;
            if (!character) {
                // No named character means the player's own. SyncData leaves the pointer null when
                // it had to mark the first definition itself; this further load finds that mark
                // and sets the pointer.
                if (!SelectedPlayerData) LoadData();
                character = SelectedPlayerData;
            }
            LoadCharacter(character, e.AutoSelect);
            break;
        }
        case QvCharacterManagerEvents::SelectCharacter:
            if (e.CharacterData) SelectCharacter(e.CharacterData); else SelectCharacter();
            break;
        case QvCharacterManagerEvents::LoadAddon:
            // A command without an add-on is ignored here, whereas calling LoadCharacterAddon with
            // null clears the loaded one.
            if (e.CharacterAddon) LoadCharacterAddon(e.CharacterAddon, e.AutoSelect);
            break;
        case QvCharacterManagerEvents::SelectAddon:
            if (e.CharacterAddon) SelectCharacterAddon(e.CharacterAddon); else SelectCharacterAddon();
            break;
        case QvCharacterManagerEvents::UnlockCharacter:
            if (e.CharacterData) UnlockCharacter(e.CharacterData, e.AutoSelect); else UnlockCharacter(e.AutoSelect);
            break;
        case QvCharacterManagerEvents::UnlockAddon:
            if (e.CharacterAddon) UnlockCharacterAddon(e.CharacterAddon, e.AutoSelect); else UnlockCharacterAddon(e.AutoSelect);
            break;
        case QvCharacterManagerEvents::SyncData: SyncData(); break;
        case QvCharacterManagerEvents::LoadData: LoadData(); break;
        case QvCharacterManagerEvents::LoadAddonData: LoadAddonData(e.AddonType); break;
        // Meant for the interface. SyncData raises this event itself, so answering it with a sync
        // would go round without end.
        case QvCharacterManagerEvents::RefreshUI: break;
    }
}

void QvCharacterManager::OnQvEvent(Events::QvUIButtonEvent e) {
    if (!IsSurvivingInstance()) return;
    UI::QvUIButton* pressed = e.ButtonType.Get();
    // Must come before the typeid tests, which throw on a dereferenced null pointer.
    if (!pressed) return;
    // The load and select buttons count only as themselves; a game's own subclass of one is its
    // business. Buy buttons count with every subclass.
    if (typeid(*pressed) == typeid(QvLoadCharacterButton)) {
        auto& load = static_cast<QvLoadCharacterButton&>(*pressed);
        QvCharacterManagerEvent::LoadCharacter(load.CharacterDataToLoad, load.AutoSelectIfUnlocked);
    } else if (typeid(*pressed) == typeid(QvSelectCharacterButton)) {
        auto& select = static_cast<QvSelectCharacterButton&>(*pressed);
        _loadedCharacterAddon = nullptr;
        if (select.CharacterDataToSelect) QvCharacterManagerEvent::SelectCharacter(select.CharacterDataToSelect);
        else QvCharacterManagerEvent::SelectCharacter();
    } else if (auto* buyCharacter = dynamic_cast<QvCharacterBuyButton*>(pressed)) {
        if (buyCharacter->CharacterToBuy)
            QvCharacterManagerEvent::UnlockCharacter(buyCharacter->CharacterToBuy, buyCharacter->AutoSelectOnUnlock);
        else
            QvCharacterManagerEvent::UnlockCharacter(buyCharacter->AutoSelectOnUnlock);
    } else if (auto* buyAddon = dynamic_cast<QvCharacterAddonBuyButton*>(pressed)) {
        if (buyAddon->CharacterAddonToBuy)
            QvCharacterManagerEvent::UnlockAddon(buyAddon->CharacterAddonToBuy, buyAddon->AutoSelectOnUnlock);
        else
            QvCharacterManagerEvent::UnlockAddon(buyAddon->AutoSelectOnUnlock);
    } else if (auto* loadAddon = dynamic_cast<QvLoadCharacterAddonButton*>(pressed)) {
        // Both add-on buttons are matched by dynamic_cast, so their subclasses count too.
        QvCharacterManagerEvent::LoadAddon(loadAddon->CharacterAddonDataToLoad, loadAddon->AutoSelectIfUnlocked);
    } else if (auto* selectAddon = dynamic_cast<QvSelectCharacterAddonButton*>(pressed)) {
        if (selectAddon->CharacterAddonDataToSelect) QvCharacterManagerEvent::SelectAddon(selectAddon->CharacterAddonDataToSelect);
        else QvCharacterManagerEvent::SelectAddon();
    }
}

}  // namespace Quorvel::Characters
