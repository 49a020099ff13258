/*
 * Drives the versus screen from QvVersusScreenManagerEvent while the component is enabled.
 * OnQvEvent hands each event to one method: two switch the holder on or off, and two choose which
 * listed object is active. All four go through ShowOnly, which skips objects that are not set.
 */
#include "kit/versus/QvVersusScreenManager.h"

#include "kit/core/QvKitChecks.h"

namespace Quorvel::Versus {

namespace {
void ShowOnly(platform::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}
}  // namespace

void QvVersusScreenManager::OnEnable() { _connections.Listen<Events::QvVersusScreenManagerEvent>(this); }

void QvVersusScreenManager::OnDisable() { _connections.Clear(); }

void QvVersusScreenManager::OnQvEvent(Events::QvVersusScreenManagerEvent e) {
    using Events::QvVersusScreenManagerEvents;
    switch (e.Event) {
        case QvVersusScreenManagerEvents::Enable: EnableVsScreen(); break;
        case QvVersusScreenManagerEvents::Disable: DisableVsScreen(); break;
        case QvVersusScreenManagerEvents::EnablePlayerObject: EnablePlayerObject(e.CharacterData); break;
        case QvVersusScreenManagerEvents::EnableOpponentObject: EnableOpponentObject(e.CharacterId); break;
        default: Core::ThrowOutOfRange("Event", static_cast<long long>(e.Event));
    }
}

void QvVersusScreenManager::EnableVsScreen() { ShowOnly(versusScreenHolder.Get(), true); }

void QvVersusScreenManager::DisableVsScreen() { ShowOnly(versusScreenHolder.Get(), false); }

void QvVersusScreenManager::EnablePlayerObject(const Characters::QvCharacterDataSo* data) {
    // Compares pointers, so an equal copy of a definition does not match.
    for (const QvCharacterDataToObject& entry : playersData) ShowOnly(entry.Object.Get(), entry.Data == data);
}

// Every entry is visited, so the earlier choice goes off in the same pass: with ids 1, 2 and 3
// listed, id 2 turns 2 on and 1 and 3 off.
void QvVersusScreenManager::EnableOpponentObject(std::int32_t id) {
    for (const QvIntIdToObject& entry : opponentData) ShowOnly(entry.Object.Get(), entry.Id == id);
}

}  // namespace Quorvel::Versus
