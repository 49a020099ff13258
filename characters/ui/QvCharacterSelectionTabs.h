#pragma once
// The selection screen's tabs: one tab of characters and one per add-on kind, each a list of
// elements with an icon and a highlight, and the buy and select buttons of what the screen shows.
//
// An add-on tab builds its elements once from the definitions under `dataPath` (one per add-on of
// its kind, from `tabElementTemplate`, named "Addon:<Kind>:<Id>") and shows only those of the
// loaded character. Opening it while a locked character is loaded goes back to the player's own
// character (or, with reverseToSelectedCharacterIfLocked off, says so and shows nothing).

#include "characters/data/QvCharacterDataSo.h"
#include "characters/ui/QvCharacterButtons.h"
#include "characters/ui/QvUnlockButton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCharacterManagerEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/selection/QvSelectableObject.h"
#include "kit/ui/QvTabManager.h"
#include "kit/ui/QvTabPanel.h"
#include "kit/ui/QvUIPanel.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <string>
#include <vector>

namespace Quorvel::Characters {

/// One add-on in an add-on tab's list.
class QvCharacterAddonSelectionTabElement : public UI::QvUIPanel,
                                            public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    QvCharacterAddonSo* Data = nullptr;
    platform::Ref<Selection::QvSelectableObject> selectableObject;  ///< optional highlight
    platform::Ref<platform::UiImage> iconImg;                       ///< optional

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;
    /// Gives the element its definition and shows its icon.
    void SetData(QvCharacterAddonSo* addon);

private:
    Core::QvSubscriptions _connections;
};

/// One character in the character tab's list.
class QvCharacterSelectionTabElement : public UI::QvUIPanel,
                                       public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    QvCharacterDataSo* data = nullptr;
    platform::Ref<Selection::QvSelectableObject> selectableObject;
    platform::Ref<platform::UiImage> iconImg;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;
    void SetData(QvCharacterDataSo* character);

private:
    Core::QvSubscriptions _connections;
};

class QvAddonSelectionTab : public UI::QvTabPanel, public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    QvCharacterAddonsType AddonType = QvCharacterAddonsType::Hat;
    bool autoFetchData = true;
    platform::Template tabElementTemplate;
    platform::Ref<platform::GameObject> content;  ///< holds the elements
    std::string dataPath = "CharactersData/";
    bool reverseToSelectedCharacterIfLocked = true;
    platform::Ref<platform::Text> unlockingCharacterNotification;  ///< optional
    std::vector<platform::Ref<QvCharacterAddonSelectionTabElement>> addons;
    platform::Ref<QvCharacterAddonBuyButton> characterAddonBuyButton;
    platform::Ref<QvSelectCharacterAddonButton> selectCharacterAddonButton;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;

private:
    void FetchData();
    void CheckLoadedCharacter();

    bool _dataFetched = false;
    Core::QvSubscriptions _connections;
};

class QvCharacterSelectionTab : public UI::QvTabPanel, public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    platform::Ref<QvCharacterBuyButton> characterBuyButton;
    platform::Ref<QvSelectCharacterButton> selectCharacterButton;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

/// The tab group of the selection screen: shows only the tab buttons of kinds the loaded
/// character has.
class QvCharacterSelectionTabManager : public UI::QvTabManager,
                                       public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    using UI::QvTabManager::OnQvEvent;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;

private:
    Core::QvSubscriptions _characterConnections;
};

/// Shows `button` when something is locked (with its price or advertisements) and `select`
/// otherwise; the buy button's own target, when set, gives the price.
void PrepareBuyAndSelect(QvUnlockButton* buy, UI::QvUIButton* select, bool locked, int cost, int adCount);

}  // namespace Quorvel::Characters
