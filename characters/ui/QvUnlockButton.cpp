/*
 * Runs a purchase from press to unlock. Execute picks the payment by UnlockMedium and passes the
 * press to the base button only when that payment reports success. Points are taken from the game
 * manager at once, whereas an advertisement lowers a count that lives both on the button and in
 * the target's definition.
 */
#include "characters/ui/QvUnlockButton.h"

#include "characters/manager/QvCharacterManager.h"
#include "framework/core/QvDevelopment.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/flow/QvGameManager.h"
#include "platform/log/Log.h"

namespace Quorvel::Characters {

// The body lives here and not in the header, so this template can be used only from this file.
template <class... Args>
void QvUnlockButton::EditorLog(std::string_view format, Args&&... args) {
    if (!enableEditorLogs || !Core::IsDevelopmentRun()) return;
    platform::Log::Info("{}: {}", GetGameObject().GetName(), fmt::format(fmt::runtime(format), std::forward<Args>(args)...));
}

bool QvUnlockButton::UnlockWithPoints() {
    const int points = Flow::QvGameManager::Points();
    // Points equal to the price are enough: 500 points and a Cost of 500 leave 0.
    if (points < Cost) {
        EditorLog("Not Enough Coins To Purchase");
        return false;
    }
    Flow::QvGameManager::SetPoints(points - Cost);
    return true;
}

void QvUnlockButton::SetAdCount(int count) {
    AdCount = count;
    UpdateAdCountText();
}

void QvUnlockButton::SetCost(int cost) {
    Cost = cost;
    UpdateCostText();
}

void QvUnlockButton::UpdateCostText() {
    if (UI::QvCostText* label = costText.Get()) label->SetText(Cost, true);
}

void QvUnlockButton::UpdateAdCountText() {
    if (UI::QvCostText* label = adCountText.Get()) label->SetText(AdCount, true);
}

void QvUnlockButton::Execute() {
    const bool paid = UnlockMedium == QvUnlockMedium::Points ? UnlockWithPoints() : UnlockWithAds();
    if (!paid) return;
    EditorLog("Purchase Successful using Medium {}", UnlockMedium == QvUnlockMedium::Points ? "Points" : "WatchAds");
    QvUIButton::Execute();
}

bool QvCharacterBuyButton::UnlockWithAds() {
    // From an AdCount of 3 the first two calls store 2 and 1 and return false, the third stores 0
    // and returns true. The definition is updated before SyncData, so the sync sees the new count.
    SetAdCount(AdCount - 1);
    QvCharacterManager& manager = QvCharacterManager::Instance();
    if (QvCharacterDataSo* target = CharacterToBuy ? CharacterToBuy : manager.LoadedCharacterData)
        target->CharacterData.AdCountToUnlock = AdCount;
    Events::QvCharacterManagerEvent::SyncData();
    if (AdCount <= 0) return true;
    EditorLog("Remaining Ad Count Is: {}", AdCount);
    return false;
}

bool QvCharacterAddonBuyButton::UnlockWithAds() {
    SetAdCount(AdCount - 1);
    QvCharacterManager& manager = QvCharacterManager::Instance();
    if (QvCharacterAddonSo* target = CharacterAddonToBuy ? CharacterAddonToBuy : manager.LoadedCharacterAddon())
        target->SetAdCountToUnlock(AdCount);
    Events::QvCharacterManagerEvent::SyncData();
    if (AdCount <= 0) return true;
    EditorLog("Remaining Ad Count Is: {}", AdCount);
    return false;
}

}  // namespace Quorvel::Characters
