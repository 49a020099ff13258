/*
 * Switches which torso and hair a character displays. Each handler holds pairs of an addon and a
 * renderer, and hands them to shared `detail` helpers to show, replace or look up an addon.
 * Selecting a torso also raises events that enable or disable other addon kinds, while selecting
 * hair also assigns the full or half mesh.
 */
#include "characters/appearance/QvCharacterAddonHandler.h"

#include "framework/core/QvDevelopment.h"
#include "framework/events/QvCharacterAddonsManagerEvent.h"
#include "platform/log/Log.h"

namespace Quorvel::Characters {

void QvCharacterAddonHandler::EnableHolder() {
    if (platform::GameObject* holder = AddonsHolder.Get()) holder->SetActive(true);
}

void QvCharacterAddonHandler::DisableHolder() {
    if (platform::GameObject* holder = AddonsHolder.Get()) holder->SetActive(false);
}

void QvCharacterTorsoHandler::Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData) {
    detail::ShowPairs(Torso, &QvTorsoPair::torsoRenderer, addonToSelect);
    // The cast gives null for a null addon or another kind; the pairs have been updated by then,
    // but no events are raised.
    auto* torso = dynamic_cast<QvCharacterTorsoAddonSo*>(addonToSelect);
    if (!torso) return;
    QvCharacterDataSo* owner = torso->UniversalAddon() ? torso->Character() : characterData;
    if (torso->IsFullTorso) {
        for (QvCharacterAddonsType kind : torso->AddonsToDisableOnFullTorso)
            Events::QvCharacterAddonsManagerEvent::DisableAddon(kind, owner);
    } else {
        for (QvCharacterAddonsType kind : torso->AddonsToEnableOnNoFullTorso)
            Events::QvCharacterAddonsManagerEvent::EnableAddon(kind, owner);
    }
}

void QvCharacterTorsoHandler::ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) {
    detail::ReplacePairs(Torso, characterData);
}

QvCharacterAddonSo* QvCharacterTorsoHandler::Shown() const { return detail::ShownPair(Torso, &QvTorsoPair::torsoRenderer); }

void QvCharacterHairsHandler::Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo* characterData) {
    // Reuses the last stored FullHair, so the full or half choice carries over to the next hair.
    Select(addonToSelect, characterData, FullHair);
}

void QvCharacterHairsHandler::Select(QvCharacterAddonSo* addonToSelect, QvCharacterDataSo*, bool fullHair) {
    // Stored before the early returns, so the choice is kept even when no hair is selected.
    FullHair = fullHair;
    detail::ShowPairs(Hairs, &QvHairPair::hairRenderer, addonToSelect);
    auto* hair = dynamic_cast<QvCharacterHairAddonSo*>(addonToSelect);
    if (!hair) return;
    const platform::MeshPtr& mesh = FullHair ? hair->FullHairMesh : hair->HalfHairMesh;
    // Without a mesh the renderer keeps the one it had, although ShowPairs has already run.
    if (!mesh) {
        if (Core::IsDevelopmentRun()) platform::Log::Info("No Hair Mesh Found For Hair Addon With ID {}", hair->Id());
        return;
    }
    // The loop does not stop at the first match, so several renderers can share one addon.
    for (QvHairPair& pair : Hairs)
        if (pair.addon == addonToSelect)
            if (platform::MeshRenderer* renderer = pair.hairRenderer.Get()) renderer->SetMesh(mesh);
}

void QvCharacterHairsHandler::ReplaceDefinitionsWithPlayerData(QvCharacterDataSo* characterData) {
    detail::ReplacePairs(Hairs, characterData);
}

QvCharacterAddonSo* QvCharacterHairsHandler::Shown() const { return detail::ShownPair(Hairs, &QvHairPair::hairRenderer); }

}  // namespace Quorvel::Characters
