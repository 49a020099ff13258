/*
 * Helpers shared by the UI components. They resolve a scene reference or a singleton, then act on
 * it or hand it back, and a missing target leads to a skipped action, not a crash. The log
 * messages name the owner and what was skipped.
 */
#include "ui/UiSupport.h"

#include "framework/utilities/SaturatingMath.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace tarnhold::uisupport {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active, const platform::Component& owner,
               std::string_view field) {
    if (platform::GameObject* target = object.Get()) {
        target->SetActive(active);
        return;
    }
    platform::Log::Error("{}: '{}' is not set, so it could not be {}", owner.Describe(), field,
                         active ? "shown" : "hidden");
}

GameplayEvents* Hub(const platform::Component& owner, std::string_view what) {
    if (GameplayEvents* hub = GameplayEvents::Instance().Get()) return hub;
    platform::Log::Error("{}: no GameplayEvents hub exists, so {} was not raised", owner.Describe(), what);
    return nullptr;
}

// Accepts only a controller that has already registered itself; AnyController also searches the
// scene.
GameManager* Controller(const platform::Component& owner, std::string_view what) {
    if (GameManager* gm = GameManager::Instance().Get()) return gm;
    platform::Log::Error("{}: no GameManager is registered, so {} did not happen", owner.Describe(), what);
    return nullptr;
}

// The search lets a component get the controller before it has registered, for instance from an
// early Start.
GameManager* AnyController(const platform::Component& owner, std::string_view what) {
    if (GameManager* gm = GameManager::Instance().Get()) return gm;
    if (platform::Engine* engine = platform::Engine::TryCurrent())
        if (GameManager* gm = engine->FindObjectOfType<GameManager>(true)) return gm;
    platform::Log::Error("{}: the scene has no GameManager, so {} did not happen", owner.Describe(), what);
    return nullptr;
}

// Saturates instead of wrapping: 2147483600 plus 100 stores 2147483647.
void AddToStorageCash(int amount) { GameManager::SetStorageCash(Quorvel::Utilities::SaturatingAdd(GameManager::StorageCash(), amount)); }

void GoHome(const platform::Component& owner) {
    if (GameManager* gm = Controller(owner, "going home")) gm->Home();
}

// A missing click sound is skipped without a log entry.
void PlayClick(const platform::Ref<platform::AudioSource>& source) {
    if (platform::AudioSource* audio = source.Get()) audio->Play();
}

}  // namespace tarnhold::uisupport
