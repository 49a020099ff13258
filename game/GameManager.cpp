/*
 * Brings the game up, reads and writes the player's stored progress and keeps the run-time tower
 * counts. Start leads to InIt, which registers the controller, repairs stored values and loads a
 * level between showing the loading panel and the main panel. Work that belongs to other managers
 * goes out through the links, and an empty link costs a log line rather than the rest of the
 * start. Hub notifications reach the handlers between OnEnable and OnDisable, so those two lists
 * must match pair for pair. Stored getters and setters go straight to StoredSettings and keep no
 * copy in the controller.
 */
#include "game/GameManager.h"

#include "game/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/StoredSettings.h"

#include <limits>

namespace tarnhold {

namespace {

using platform::StoredSettings;

// Keys are part of every player's saved game: never rename one.
constexpr std::string_view kFirstTime = "GameManagerFirstTime";
constexpr std::string_view kCurrentLevel = "CurrentLevelId";
constexpr std::string_view kCurrentLevelNumber = "CurrentLevelNumber";
constexpr std::string_view kReachedToMaxLevel = "ReachedToMaxLevel";
constexpr std::string_view kPassedLevels = "PassedLevelCount";
constexpr std::string_view kEnvironmentId = "EnvironmentId";
constexpr std::string_view kNextEnvironmentId = "NextEnvironmentId";
constexpr std::string_view kLevelProgress = "LevelProgress";
constexpr std::string_view kLevelCounter = "LevelCounter";
// This key contains a space, unlike its neighbours. Closing it up would make existing saves read
// the default purse of 25.
constexpr std::string_view kStorageCash = "Storage Cash";
constexpr std::string_view kAddATowerCost = "AddATowerCost";
constexpr std::string_view kAddDTowerCost = "AddDTowerCost";
constexpr std::string_view kShowAddAgentButton = "ShowAddAgentButton";
constexpr std::string_view kTutorial = "TutorialCount";
constexpr std::string_view kSound = "Sound";

}  // namespace

// Unset until InIt has run, so code in an earlier callback such as Awake or OnEnable must be ready
// for an empty reference.
platform::Ref<GameManager> GameManager::Instance() { return _instance; }

// --- Stored values ---

int GameManager::FirstTime() { return StoredSettings::GetInt(kFirstTime, 0); }
void GameManager::SetFirstTime(int value) { StoredSettings::SetInt(kFirstTime, value); }
// This is the id handed to the level loader. CurrentLevelNumber is stored under its own key, so
// writing one leaves the other as it was.
int GameManager::CurrentLevel() { return StoredSettings::GetInt(kCurrentLevel, 1); }
void GameManager::SetCurrentLevel(int value) { StoredSettings::SetInt(kCurrentLevel, value); }
int GameManager::CurrentLevelNumber() { return StoredSettings::GetInt(kCurrentLevelNumber, 1); }
void GameManager::SetCurrentLevelNumber(int value) { StoredSettings::SetInt(kCurrentLevelNumber, value); }
int GameManager::ReachedToMaxLevel() { return StoredSettings::GetInt(kReachedToMaxLevel, 0); }
void GameManager::SetReachedToMaxLevel(int value) { StoredSettings::SetInt(kReachedToMaxLevel, value); }
int GameManager::PassedLevels() const { return StoredSettings::GetInt(kPassedLevels, 0); }
void GameManager::SetPassedLevels(int value) { StoredSettings::SetInt(kPassedLevels, value); }
int GameManager::EnvironmentId() { return StoredSettings::GetInt(kEnvironmentId, 1); }
void GameManager::SetEnvironmentId(int value) { StoredSettings::SetInt(kEnvironmentId, value); }
int GameManager::NextEnvironmentId() { return StoredSettings::GetInt(kNextEnvironmentId, 2); }
void GameManager::SetNextEnvironmentId(int value) { StoredSettings::SetInt(kNextEnvironmentId, value); }
float GameManager::LevelProgress() { return StoredSettings::GetFloat(kLevelProgress, 0.2f); }
void GameManager::SetLevelProgress(float value) { StoredSettings::SetFloat(kLevelProgress, value); }
int GameManager::LevelCounter() const { return StoredSettings::GetInt(kLevelCounter, 1); }
void GameManager::SetLevelCounter(int value) { StoredSettings::SetInt(kLevelCounter, value); }
// The default equals both default tower prices, so a fresh purse covers exactly one tower:
// CheckButtons finds 25 < 25 false and leaves the button usable.
int GameManager::StorageCash() { return StoredSettings::GetInt(kStorageCash, 25); }
void GameManager::SetStorageCash(int value) { StoredSettings::SetInt(kStorageCash, value); }
int GameManager::AddATowerCost() { return StoredSettings::GetInt(kAddATowerCost, 25); }
void GameManager::SetAddATowerCost(int value) { StoredSettings::SetInt(kAddATowerCost, value); }
int GameManager::AddDTowerCost() { return StoredSettings::GetInt(kAddDTowerCost, 25); }
void GameManager::SetAddDTowerCost(int value) { StoredSettings::SetInt(kAddDTowerCost, value); }
int GameManager::ShowAddAgentButton() { return StoredSettings::GetInt(kShowAddAgentButton, 0); }
void GameManager::SetShowAddAgentButton(int value) { StoredSettings::SetInt(kShowAddAgentButton, value); }
int GameManager::Tutorial() { return StoredSettings::GetInt(kTutorial, 0); }
void GameManager::SetTutorial(int value) { StoredSettings::SetInt(kTutorial, value); }
int GameManager::Sound() const { return StoredSettings::GetInt(kSound, 1); }
void GameManager::SetSound(int value) { StoredSettings::SetInt(kSound, value); }

// --- Lifecycle ---

void GameManager::Awake() { KeepScreenAwake(); }

// Without a hub nothing is subscribed, and no later step here tries again until the component is
// next enabled.
void GameManager::OnEnable() {
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!hub) {
        platform::Log::Error("GameManager on '{}': no GameplayEvents hub exists yet, so the purchase "
                             "checks, confetti and transition overlay will not follow notifications",
                             GetGameObject().GetName());
        return;
    }
    hub->OnCheckAddATowerButton += {this, &GameManager::CheckAddATowerButton};
    hub->OnCheckAddDTowerButton += {this, &GameManager::CheckAddDTowerButton};
    hub->OnPlayConfetti += {this, &GameManager::PlayConfetti};
    hub->OnLoading2In += {this, &GameManager::Loading2In};
    hub->OnLaoding2Out += {this, &GameManager::Loading2Out};
    hub->OnBattleButtonPressed += {this, &GameManager::BattleStarted};
    // Two notifications lead to BattleEnded, so that handler has to stand being called when no
    // battle is counting.
    hub->OnBattleComplete += {this, &GameManager::BattleEnded};
    hub->OnDestroyAgents += {this, &GameManager::BattleEnded};
}

void GameManager::OnDisable() {
    // At shutdown the hub may already be gone, and with it every list we were on.
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!hub) return;
    // Each removal names the same object and method as the matching line in OnEnable. A handler
    // added there needs its line here too, or the hub could go on calling a disabled controller.
    hub->OnCheckAddATowerButton -= {this, &GameManager::CheckAddATowerButton};
    hub->OnCheckAddDTowerButton -= {this, &GameManager::CheckAddDTowerButton};
    hub->OnPlayConfetti -= {this, &GameManager::PlayConfetti};
    hub->OnLoading2In -= {this, &GameManager::Loading2In};
    hub->OnLaoding2Out -= {this, &GameManager::Loading2Out};
    hub->OnBattleButtonPressed -= {this, &GameManager::BattleStarted};
    hub->OnBattleComplete -= {this, &GameManager::BattleEnded};
    hub->OnDestroyAgents -= {this, &GameManager::BattleEnded};
}

void GameManager::Start() { InIt(); }

void GameManager::OnDestroy() {
    // Only the registered controller clears the reference. A second one, which InIt turned away,
    // can be destroyed without unregistering the first.
    if (_instance.GetHandle() == GetHandle()) _instance.Reset();
}

// Gaining focus writes 1 instead of restoring an earlier scale. That loses no battle speed,
// because FastForward is kept apart from the engine's scale.
void GameManager::OnApplicationFocus(bool hasFocus) { platform::Time::SetTimeScale(hasFocus ? 1.0f : 0.0f); }

// --- Operations ---

void GameManager::InIt() {
    // Stops a second controller, and a repeated call on the registered one, before storage, panels
    // or the level are touched.
    if (_instance) return;
    // Registered before the first link runs, because code reached through the links may ask for
    // Instance() while the level loads.
    _instance = this;

    if (FirstTime() == 0) {
        // The layout goes in before the flag: a start that is cut short in between stores the
        // layout again next time instead of leaving a base without its first tower for good.
        if (links.saveDefaultData) {
            links.saveDefaultData();
            SetFirstTime(1);
        } else {
            platform::Log::Error("GameManager: no PlayerBase.SaveDefaultData linked; the first-run layout "
                                 "was not stored and will be tried again at the next start");
        }
    }
    // Has to come before LevelIdToLoad, which reads the stored level: a later repair would miss
    // the id already handed to the loader.
    RepairStoredProgress();
    CallLink(links.enableLoadingPanel, "UIManager.EnableLoadingPanel");
    const int id = LevelIdToLoad();
    // CallLink takes only links without arguments, so this one carries its own test, and its log
    // line can name the level that was not loaded.
    if (links.loadLevel) {
        links.loadLevel(id);
    } else {
        platform::Log::Error("GameManager: no LevelManager.LoadLevel linked; level {} was not loaded", id);
    }
    CallLink(links.enableMainPanel, "UIManager.EnableMainPanel");
    // Written to the store, so the full purse stays after isTesting is switched off again. It sits
    // at 2147483647, where adding a single coin no longer fits an int, so sums on it must
    // saturate.
    if (isTesting) SetStorageCash(std::numeric_limits<std::int32_t>::max());
    KeepScreenAwake();
}

void GameManager::PlayGame() {
    GameplayEvents::Instance()->ButtonClickSound();
    CallLink(links.disableMainPanel, "UIManager.DisableMainPanel");
    // Reads the id afresh instead of reusing the one InIt loaded, so progress stored since then
    // takes effect on this press.
    const int id = LevelIdToLoad();
    if (links.loadLevel) {
        links.loadLevel(id);
    } else {
        platform::Log::Error("GameManager: no LevelManager.LoadLevel linked; level {} was not loaded", id);
    }
}

// Only the exact value 1 counts as reached; the default 0 and any other stored number give false.
bool GameManager::CanPlayRandomLevel() const { return ReachedToMaxLevel() == 1; }

void GameManager::EnableGrabber() {
    if (platform::Component* drag = grabber.Get()) {
        drag->SetEnabled(true);
    } else {
        platform::Log::Warning("GameManager: no grabber set; dragging cannot be switched on");
    }
}

void GameManager::DisableGrabber() {
    if (platform::Component* drag = grabber.Get()) {
        drag->SetEnabled(false);
    } else {
        platform::Log::Warning("GameManager: no grabber set; dragging cannot be switched off");
    }
}

// Only counts. Whether a side has run out of towers is left to GameCompleteCheck, which the caller
// has to arrange.
void GameManager::AddTower(bool enemyTower) {
    if (enemyTower) {
        ++EnemyTowers;
    } else {
        ++PlayerTowers;
    }
}

// There is no floor at zero, so each removal must pair with an earlier AddTower using the same
// flag. One late removal after ResetTowerCount would leave -1.
void GameManager::RemoveTower(bool enemyTower) {
    if (enemyTower) {
        --EnemyTowers;
    } else {
        --PlayerTowers;
    }
}

// Leaves the speed factor and the end latch alone, just as ResetGameManager leaves these counts
// alone; neither calls the other.
void GameManager::ResetTowerCount() {
    PlayerTowers = 0;
    EnemyTowers = 0;
}

void GameManager::ResetGameManager() {
    FastForward = 1;
    GameEndTriggered = false;
    EnableGrabber();
}

// Stores the value as given, so the caller has to keep it within 1 to 3.
void GameManager::SetFastForward(int val) { FastForward = val; }

// Effect and sound are tested apart, so a scene that lacks one still gets the other.
void GameManager::PlayConfetti() {
    if (platform::ParticleSystem* effect = confetti.Get()) {
        effect->Play();
    } else {
        platform::Log::Warning("GameManager: no confetti set; the win celebration is not shown");
    }
    if (platform::AudioSource* sound = confettiSound.Get()) {
        sound->Play();
    } else {
        platform::Log::Warning("GameManager: no confettiSound set; the win celebration is silent");
    }
}

void GameManager::Loading2In() { CallLink(links.loading2In, "Loading2.In"); }

void GameManager::Loading2Out() { CallLink(links.loading2Out, "Loading2.Out"); }

// --- Helpers ---

int GameManager::LevelIdToLoad() const { return isTesting ? levelId : CurrentLevel(); }

// Calling an empty std::function throws std::bad_function_call, which would cut InIt short
// halfway; the test turns that into a log line. The text in `what` is used only for that line.
void GameManager::CallLink(const std::function<void()>& link, std::string_view what) const {
    if (link) {
        link();
    } else {
        platform::Log::Error("GameManager: {} is not linked; the call was skipped", what);
    }
}

// Runs from Awake and again at the end of InIt, so the setting holds even if something reached
// during loading changed it.
void GameManager::KeepScreenAwake() const {
    platform::DeviceInfo::SetSleepTimeout(platform::DeviceInfo::kNeverSleep);
}

}  // namespace tarnhold
