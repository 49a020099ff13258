/*
 * Keeps the lists, highlights and buy or select buttons of the selection screen in step with the
 * character manager. Tabs and elements subscribe while enabled and redraw on RefreshUI, reading
 * what is loaded from the manager at that moment. An add-on tab, when opened, first builds its
 * list, then settles which character is loaded, and then asks for the add-on of its kind to be
 * loaded. The tab group hears the same event and shows or hides the add-on tab buttons.
 */
#include "characters/ui/QvCharacterSelectionTabs.h"

#include "characters/data/QvCharacterLibrary.h"
#include "characters/manager/QvCharacterManager.h"
#include "framework/core/QvDevelopment.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Quorvel::Characters {
namespace {

using Events::QvCharacterManagerEvent;
using Events::QvCharacterManagerEvents;

void Highlight(const platform::Ref<Selection::QvSelectableObject>& selectable, bool on) {
    if (Selection::QvSelectableObject* highlight = selectable.Get()) {
        if (on) highlight->Select();
        else highlight->Deselect();
    }
}

void ShowIcon(const platform::Ref<platform::UiImage>& image, const platform::Sprite& icon) {
    // The element's rectangle is authored for the list; the icon fills it.
    if (platform::UiImage* target = image.Get(); target && icon.IsSet()) target->SetSprite(icon);
}

}  // namespace

// Either button may be null and is then skipped. The price or the advertisement count is set
// before the buy button is enabled, and only the one its UnlockMedium uses: a locked item with
// cost 300 and 2 advertisements sets 300 on a Points button and 2 on a WatchAds one.
void PrepareBuyAndSelect(QvUnlockButton* buy, UI::QvUIButton* select, bool locked, int cost, int adCount) {
    if (locked) {
        if (buy) {
            if (buy->UnlockMedium == QvUnlockMedium::WatchAds) buy->SetAdCount(adCount);
            else buy->SetCost(cost);
            buy->EnableButton();
        }
        if (select) select->DisableButton();
    } else {
        if (buy) buy->DisableButton();
        if (select) select->EnableButton();
    }
}

// --- Elements ---

void QvCharacterAddonSelectionTabElement::OnEnable() {
    UI::QvUIPanel::OnEnable();
    _connections.Listen<QvCharacterManagerEvent>(this);
    // Raised after subscribing, so that this element hears it and sets its own highlight without
    // waiting for the next change; the other listeners refresh too.
    QvCharacterManagerEvent::RefreshUI();
}

void QvCharacterAddonSelectionTabElement::OnDisable() {
    UI::QvUIPanel::OnDisable();
    _connections.Clear();
}

void QvCharacterAddonSelectionTabElement::OnQvEvent(QvCharacterManagerEvent e) {
    if (e.Event != QvCharacterManagerEvents::RefreshUI) return;
    Highlight(selectableObject, Data && QvCharacterManager::Instance().IsLoaded(Data));
}

void QvCharacterAddonSelectionTabElement::SetData(QvCharacterAddonSo* addon) {
    Data = addon;
    if (addon) ShowIcon(iconImg, addon->Icon());
}

void QvCharacterSelectionTabElement::OnEnable() {
    UI::QvUIPanel::OnEnable();
    _connections.Listen<QvCharacterManagerEvent>(this);
    QvCharacterManagerEvent::RefreshUI();
}

void QvCharacterSelectionTabElement::OnDisable() {
    UI::QvUIPanel::OnDisable();
    _connections.Clear();
}

void QvCharacterSelectionTabElement::OnQvEvent(QvCharacterManagerEvent e) {
    if (e.Event != QvCharacterManagerEvents::RefreshUI) return;
    Highlight(selectableObject, data && QvCharacterManager::Instance().IsLoaded(data));
}

void QvCharacterSelectionTabElement::SetData(QvCharacterDataSo* character) {
    data = character;
    if (character) ShowIcon(iconImg, character->CharacterData.Icon);
}

// --- Add-on tab ---

void QvAddonSelectionTab::OnEnable() {
    // The list is built on the first opening and before CheckLoadedCharacter, which walks it.
    if (autoFetchData && !_dataFetched) FetchData();
    _connections.Listen<QvCharacterManagerEvent>(this);
    UI::QvTabPanel::OnEnable();
    CheckLoadedCharacter();
    // Comes after CheckLoadedCharacter, which may just have put another character in place of a
    // locked one.
    QvCharacterManagerEvent::LoadAddonData(AddonType, false);
}

void QvAddonSelectionTab::OnDisable() {
    UI::QvTabPanel::OnDisable();
    _connections.Clear();
}

void QvAddonSelectionTab::FetchData() {
    addons.clear();
    platform::GameObject* holder = content.Get();
    if (!holder) {
        platform::Log::Error("QvAddonSelectionTab on {}: content is not set; the list stays empty", GetGameObject().GetName());
        // Marked as fetched despite the failure, so the error is logged once and not at each
        // opening.
        _dataFetched = true;
        return;
    }
    std::span<platform::Transform* const> children = holder->GetTransform().Children();
    // The children are copied first, because the span looks into the holder's own list, which
    // destroying them may change.
    for (platform::Transform* child : std::vector<platform::Transform*>(children.begin(), children.end()))
        platform::Destroy(child->GetGameObject());
    for (QvCharacterAddonSo* addon : QvCharacterLibrary::Load(dataPath).Addons()) {
        if (addon->AddonType() != AddonType) continue;
        platform::GameObject* element = platform::Instantiate(tabElementTemplate, {}, {1, 0, 0, 0}, &holder->GetTransform());
        if (!element) break;  // the template is not known: logged by Instantiate
        element->SetName("Addon:" + AddonKindName(addon->AddonType()) + ":" + std::to_string(addon->Id()));
        auto* entry = element->GetComponentInChildren<QvCharacterAddonSelectionTabElement>(true);
        if (!entry) {
            platform::Log::Error("QvAddonSelectionTab on {}: the element template {} has no QvCharacterAddonSelectionTabElement",
                                 GetGameObject().GetName(), tabElementTemplate.name);
            platform::Destroy(*element);
            // Every element comes from the same template, so the next one would fail the same way.
            break;
        }
        entry->SetData(addon);
        if (auto* load = element->GetComponentInChildren<QvLoadCharacterAddonButton>(true))
            load->SetCharacterAddonDataToLoad(addon);
        addons.push_back(entry);
    }
    if (Core::IsDevelopmentRun()) platform::Log::Info("Addon Data Loaded Dynamically");
    _dataFetched = true;
}

void QvAddonSelectionTab::CheckLoadedCharacter() {
    // Hidden first, so the notice stays visible only on the path below that leaves a locked
    // character loaded.
    if (platform::Text* note = unlockingCharacterNotification.Get()) note->GetGameObject().SetActive(false);
    QvCharacterManager& manager = QvCharacterManager::Instance();
    QvCharacterDataSo* loaded = manager.LoadedCharacterData;
    if (loaded && loaded->CharacterData.IsLocked) {
        if (!reverseToSelectedCharacterIfLocked) {
            if (platform::Text* note = unlockingCharacterNotification.Get()) note->GetGameObject().SetActive(true);
            for (auto& element : addons)
                if (element) element->GetGameObject().SetActive(false);
            return;
        }
        QvCharacterManagerEvent::LoadCharacter(manager.SelectedPlayerData, false);
        // Read again, since the event may have replaced the loaded character; this relies on the
        // manager answering before the call returns.
        loaded = manager.LoadedCharacterData;
    }
    for (auto& element : addons) {
        if (!element) continue;
        QvCharacterAddonSo* addon = element->Data;
        // The add-on has to be in the loaded character's list and also name it as its owner: with
        // character 2 loaded, an add-on of character 3 stays hidden even if the list contains it.
        // With nothing loaded, all are hidden.
        const bool show = loaded && addon && loaded->Contains(addon) && addon->Character() &&
                          addon->Character()->CharacterData.Id == loaded->CharacterData.Id;
        element->GetGameObject().SetActive(show);
    }
}

void QvAddonSelectionTab::OnQvEvent(QvCharacterManagerEvent e) {
    if (e.Event != QvCharacterManagerEvents::RefreshUI) return;
    QvCharacterAddonSo* loaded = QvCharacterManager::Instance().LoadedCharacterAddon();
    // With no add-on loaded both buttons stay as they were.
    if (!loaded) return;
    QvCharacterAddonBuyButton* buy = characterAddonBuyButton.Get();
    const QvCharacterAddonSo* priced = buy && buy->CharacterAddonToBuy ? buy->CharacterAddonToBuy : loaded;
    PrepareBuyAndSelect(buy, selectCharacterAddonButton.Get(), loaded->IsLocked(), priced->Cost(), priced->AdCountToUnlock());
}

// --- Character tab ---

void QvCharacterSelectionTab::OnEnable() {
    _connections.Listen<QvCharacterManagerEvent>(this);
    UI::QvTabPanel::OnEnable();
    // The tab already listens at this point, so a refresh raised in answer to the load reaches it.
    QvCharacterManagerEvent::LoadCharacter(false);
}

void QvCharacterSelectionTab::OnDisable() {
    UI::QvTabPanel::OnDisable();
    _connections.Clear();
}

void QvCharacterSelectionTab::OnQvEvent(QvCharacterManagerEvent e) {
    if (e.Event != QvCharacterManagerEvents::RefreshUI) return;
    QvCharacterDataSo* loaded = QvCharacterManager::Instance().LoadedCharacterData;
    if (!loaded) return;
    QvCharacterBuyButton* buy = characterBuyButton.Get();
    const QvCharacterData& priced = buy && buy->CharacterToBuy ? buy->CharacterToBuy->CharacterData : loaded->CharacterData;
    PrepareBuyAndSelect(buy, selectCharacterButton.Get(), loaded->CharacterData.IsLocked, priced.Cost, priced.AdCountToUnlock);
}

// --- Tab group ---

void QvCharacterSelectionTabManager::OnEnable() {
    UI::QvTabManager::OnEnable();
    _characterConnections.Listen<QvCharacterManagerEvent>(this);
}

void QvCharacterSelectionTabManager::OnDisable() {
    UI::QvTabManager::OnDisable();
    _characterConnections.Clear();
}

void QvCharacterSelectionTabManager::OnQvEvent(QvCharacterManagerEvent e) {
    if (e.Event != QvCharacterManagerEvents::RefreshUI) return;
    QvCharacterManager& manager = QvCharacterManager::Instance();
    for (const auto& panelRef : tabPanels) {
        // The character tab is no add-on tab, so the cast skips it and its button stays as it is.
        auto* tab = dynamic_cast<QvAddonSelectionTab*>(panelRef.Get());
        if (!tab) continue;
        for (const auto& buttonRef : tabButtons) {
            UI::QvOpenTabButton* button = buttonRef.Get();
            if (!button) continue;
            auto* opens = dynamic_cast<QvAddonSelectionTab*>(button->TabPanelToActive().Get());
            // A button is matched by the kind of the tab it opens, and the search ends at the
            // first match, so a second button for the same kind would not be updated.
            if (!opens || opens->AddonType != tab->AddonType) continue;
            button->EnableButton(manager.IsAvailable(tab->AddonType));
            break;
        }
    }
}

}  // namespace Quorvel::Characters
