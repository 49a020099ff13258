#pragma once
// GameManager: the one game controller of the gameplay scene ("Tarnhold"), reached through
// GameManager::Instance().
//
// It owns the player's stored progress and economy (read from and written to the stored-settings
// store on every access, never cached), the run-time state of the current battle, and the
// references to the other managers and to the shared side visuals. It starts the game, pauses the
// engine's time while the application has no focus, and forwards a few hub notifications to the
// transition overlay and the confetti.
//
// Lifecycle:
//   Awake      keeps the device screen awake (sleep timeout: never)
//   OnEnable   subscribes CheckAddATowerButton, CheckAddDTowerButton, PlayConfetti, Loading2In and
//              Loading2Out on the hub (GameplayEvents must exist by then); OnDisable removes them
//   Start      InIt()
//   focus      time scale 1 on gaining focus, 0 on losing it (the battle speed factor is separate)
//
// Collaborators that live in other folders are reached through GameManagerLinks, which the scene
// builder fills next to the references; a link left empty is reported in the log when it is needed.

#include "battlefield/TowerType.h"
#include "game/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class AudioSource;
class Canvas;
class ParticleSystem;
}  // namespace platform

namespace tarnhold {

class TowerSo;
class LevelManager;
class EnvironmentManager;
class UIManager;
class Loading;
class Loading2;
class PlayerBase;
class EnemyBase;
class RewardInfoSpawner;

/// The operations the controller calls on managers of other folders. Each is set by the scene
/// builder together with the matching reference.
struct GameManagerLinks {
    std::function<void(int levelId)> loadLevel;  ///< LevelManager::LoadLevel; returns at once
    std::function<void()> enableLoadingPanel;    ///< UIManager::EnableLoadingPanel
    std::function<void()> enableMainPanel;       ///< UIManager::EnableMainPanel
    std::function<void()> disableMainPanel;      ///< UIManager::DisableMainPanel
    std::function<void()> saveDefaultData;       ///< PlayerBase::SaveDefaultData (first-run layout)
    std::function<bool()> hasEmptyTile;          ///< free player tile; only read while no playerBase is set
    std::function<void()> loading2In;            ///< Loading2::In on `loading2`
    std::function<void()> loading2Out;           ///< Loading2::Out on `loading2`
};

class GameManager final : public platform::Component {
public:
    /// The registered controller; absent before the first InIt() and once it is destroyed.
    static platform::Ref<GameManager> Instance();

    // --- Scene configuration (a new component has no references, zero and false) ---
    std::vector<const TowerSo*> agentTowersData;
    std::vector<const TowerSo*> dinoTowersData;
    std::vector<const TowerSo*> enemyAgentTowersData;
    std::vector<const TowerSo*> enemyDinoTowersData;
    std::shared_ptr<platform::Material> redBuilding;   ///< every enemy tower's renderers
    std::shared_ptr<platform::Material> blueBuilding;  ///< every player tower's renderers
    std::shared_ptr<platform::Material> redAgentArrowTrail;
    std::shared_ptr<platform::Material> blueAgentArrowTrail;
    platform::Template redBuildingExplosion;   ///< where an enemy tower is destroyed
    platform::Template blueBuildingExplosion;  ///< where a player tower is destroyed
    platform::Template mergeParticle;
    platform::Template arrowTemplate;
    platform::Template healthBarTemplate;
    /// Win celebration in the scene, played by PlayConfetti.
    platform::Ref<platform::ParticleSystem> confetti;
    platform::Ref<platform::AudioSource> confettiSound;
    /// Screen-space canvas that parents every tower's health bar.
    platform::Ref<platform::Canvas> floatingCanvas;
    platform::Ref<tarnhold::LevelManager> levelManager;
    platform::Ref<tarnhold::EnvironmentManager> environmentManager;
    platform::Ref<tarnhold::UIManager> uiManager;
    platform::Ref<tarnhold::Loading> loading;
    platform::Ref<tarnhold::Loading2> loading2;
    platform::Ref<tarnhold::PlayerBase> playerBase;
    platform::Ref<tarnhold::EnemyBase> enemyBase;
    platform::Ref<tarnhold::RewardInfoSpawner> rewardInfoSpawner;
    /// The drag-and-drop component; dragging works only while it is enabled.
    platform::Ref<platform::Component> grabber;
    /// Highest environment id; the environment rotation wraps to 1 after it.
    int maxEnvironmentId = 0;
    /// Developer switch: every load uses `levelId` and every start fills the purse.
    bool isTesting = false;
    int levelId = 0;
    GameManagerLinks links;

    // --- Read-only views of the references (red is the enemy side, blue the player's) ---
    const std::shared_ptr<platform::Material>& RedBuilding() const { return redBuilding; }
    const std::shared_ptr<platform::Material>& BlueBuilding() const { return blueBuilding; }
    const std::shared_ptr<platform::Material>& RedAgentArrowTrail() const { return redAgentArrowTrail; }
    const std::shared_ptr<platform::Material>& BlueAgentArrowTrail() const { return blueAgentArrowTrail; }
    const platform::Template& RedBuildingExplosion() const { return redBuildingExplosion; }
    const platform::Template& BlueBuildingExplosion() const { return blueBuildingExplosion; }
    const platform::Template& MergeParticle() const { return mergeParticle; }
    const platform::Template& ArrowTemplate() const { return arrowTemplate; }
    const platform::Template& HealthBarTemplate() const { return healthBarTemplate; }
    platform::Ref<platform::Canvas> FloatingCanvas() const { return floatingCanvas; }
    platform::Ref<tarnhold::LevelManager> LevelManager() const { return levelManager; }
    platform::Ref<tarnhold::EnvironmentManager> EnvironmentManager() const { return environmentManager; }
    platform::Ref<tarnhold::UIManager> UIManager() const { return uiManager; }
    platform::Ref<tarnhold::Loading> Loading() const { return loading; }
    platform::Ref<tarnhold::PlayerBase> PlayerBase() const { return playerBase; }
    platform::Ref<tarnhold::EnemyBase> EnemyBase() const { return enemyBase; }
    platform::Ref<tarnhold::RewardInfoSpawner> RewardInfoSpawner() const { return rewardInfoSpawner; }

    // --- Run-time state of the current battle (not stored) ---
    int PlayerTowers = 0;
    int EnemyTowers = 0;
    /// Battle speed factor, 1, 2 or 3; towers and units apply it, the engine's time scale never.
    int FastForward = 1;
    /// Latch: the current battle has been decided.
    bool GameEndTriggered = false;
    /// Set by the level loader on its first load after this controller was created.
    bool FirstRun = false;
    /// Coins earned in the current battle; class-level, so it survives a reload of the scene.
    static inline int InLevelCash = 0;

    // --- Stored values (missing keys read as the defaults; every call goes to the store) ---
    static int FirstTime();                     ///< "GameManagerFirstTime", default 0
    static void SetFirstTime(int value);
    static int CurrentLevel();                  ///< "CurrentLevelId", default 1
    static void SetCurrentLevel(int value);
    static int CurrentLevelNumber();            ///< "CurrentLevelNumber", default 1
    static void SetCurrentLevelNumber(int value);
    static int ReachedToMaxLevel();             ///< "ReachedToMaxLevel", default 0
    static void SetReachedToMaxLevel(int value);
    int PassedLevels() const;                   ///< "PassedLevelCount", default 0
    void SetPassedLevels(int value);
    static int EnvironmentId();                 ///< "EnvironmentId", default 1
    static void SetEnvironmentId(int value);
    static int NextEnvironmentId();             ///< "NextEnvironmentId", default 2
    static void SetNextEnvironmentId(int value);
    static float LevelProgress();               ///< "LevelProgress", default 0.2
    static void SetLevelProgress(float value);
    int LevelCounter() const;                   ///< "LevelCounter", default 1
    void SetLevelCounter(int value);
    static int StorageCash();                   ///< "Storage Cash", default 25; never clamped
    static void SetStorageCash(int value);
    static int AddATowerCost();                 ///< "AddATowerCost", default 25
    static void SetAddATowerCost(int value);
    static int AddDTowerCost();                 ///< "AddDTowerCost", default 25
    static void SetAddDTowerCost(int value);
    static int ShowAddAgentButton();            ///< "ShowAddAgentButton", default 0 (wins so far)
    static void SetShowAddAgentButton(int value);
    static int Tutorial();                      ///< "TutorialCount", default 0
    static void SetTutorial(int value);
    int Sound() const;                          ///< "Sound", default 1 (1 on, 0 off)
    void SetSound(int value);

    // --- Class-level events (quest objectives listen to them) ---
    static inline Notification<int> OnLevelComplete;  ///< argument: the level number just won
    static inline Notification<int> OnLevelFailed;    ///< argument: the level number just lost
    static inline Notification<> OnAdsShown;
    static inline Notification<> OnRewardedAdShown;

    // --- Operations ---
    /// Start-up: registers the controller, stores the first-run layout on a fresh installation,
    /// shows the loading panel and loads the current level. A second controller does nothing.
    void InIt();
    /// Puts stored progress that no game can reach back in range (a level id no level has, a
    /// negative price, purse or count), with a log line per repair. InIt calls it before loading.
    void RepairStoredProgress();
    /// Play button: click sound, hide the main panel, load the current level.
    void PlayGame();
    /// True once the hand-made level sequence has been exhausted.
    bool CanPlayRandomLevel() const;
    void EnableGrabber();
    void DisableGrabber();
    /// One more (fewer) tower on the enemy side when `enemyTower`, else on the player side.
    void AddTower(bool enemyTower);
    void RemoveTower(bool enemyTower);
    void ResetTowerCount();
    /// FastForward 1, GameEndTriggered false, dragging enabled.
    void ResetGameManager();
    /// Sets the speed factor without announcing it.
    void SetFastForward(int val);
    // --- Tower catalogue (GameManagerCatalogue.cpp). Definitions are found by towerData.towerId;
    // the catalogue a definition sits in decides its kind. A towerType other than AgentTower or
    // DinoTower throws std::out_of_range naming "towerType" and the value. ---
    /// The first player definition of that kind and level, or nullptr.
    const TowerSo* GetTowerSo(int towerId, TowerType towerType) const;
    /// The first enemy definition of that kind and level, or nullptr.
    const TowerSo* GetEnemyTowerSo(int towerId, TowerType towerType) const;
    /// The tower template of GetTowerSo's definition; unset when there is none.
    platform::Template GetTower(int towerId, TowerType towerType) const;
    platform::Template GetEnemyTower(int towerId, TowerType towerType) const;
    /// True when the player catalogue of that kind has a level above `comparativeId`.
    bool IsBiggerTowerAvailable(int comparativeId, TowerType towerType) const;
    /// Shows, greys out or hides the agent purchase button and its rewarded alternative, from the
    /// free tiles, the purse against the price and the wins so far.
    void CheckAddATowerButton();
    /// The same for the dino purchase button.
    void CheckAddDTowerButton();
    void PlayConfetti();
    void Loading2In();
    void Loading2Out();
    // --- Battle outcome (GameManagerOutcome.cpp) ---
    /// Decides the battle once a side has no towers (on the registered Instance): the enemy side
    /// is tested first, so both sides empty counts as a win. Does nothing once decided.
    void GameCompleteCheck();
    /// The win: confetti, report to the publisher, OnLevelComplete(number), then the routine that
    /// stores the next level, number and environment rotation at once and shows the overlay after
    /// `delay` game seconds and the level-complete panel Loading2::Delay() - 0.1 s later.
    void LevelComplete(float delay);
    /// The loss: OnLevelFailed(number); overlay after `delay`, then the level-failed panel. Stores
    /// nothing.
    void LevelFailed(float delay);
    /// Result panels: Home hides the win panel and loads the stored current level (after a win the
    /// next one); Retry loads it again; NextLevel only goes back to the main panel; Restart replays
    /// the level last loaded under its old number.
    void Home();
    void Retry();
    void NextLevel();
    void Restart();
    /// Raise OnAdsShown; RewardedAdShown raises OnRewardedAdShown first. InterstitialAdShown is the
    /// close callback of every interstitial.
    static void AdShown();
    static void RewardedAdShown();
    static void InterstitialAdShown();
    // --- A battle that nobody wins (GameManagerStalemate.cpp) ---
    /// Battle seconds (game seconds times FastForward) without a tower struck, after which the
    /// side with more tower health left takes the battle (a tie is a loss).
    static constexpr float kQuietBattleSeconds = 60.0f;
    /// Handler of OnBattleButtonPressed: the quiet time starts counting.
    void BattleStarted();
    /// Handler of OnBattleComplete and OnDestroyAgents: nothing counts until the next battle.
    void BattleEnded();
    /// A blow landed on a tower of either side (Tower::ReceiveDamage): the battle moves on.
    void TowerStruck();
    /// Battle seconds since the battle started or a tower was last struck.
    float QuietBattleSeconds() const { return _quietBattleSeconds; }

    // --- Engine callbacks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    /// Wins that finish an environment; the next win moves on to the next one.
    static constexpr int kWinsPerEnvironment = 5;
    /// `levelId` while testing, else the stored CurrentLevel.
    int LevelIdToLoad() const;
    /// Whether the player base has a free tile; nullopt when neither playerBase nor the link is set.
    std::optional<bool> HasFreePlayerTile() const;
    /// Runs a link, or logs which one is missing and why it was wanted.
    void CallLink(const std::function<void()>& link, std::string_view what) const;
    void KeepScreenAwake() const;
    platform::Routine LevelCompleteRoutine(float delay);
    platform::Routine LevelFailedRoutine(float delay);
    /// Seconds from the overlay's in-animation to the result panel.
    float ResultPanelDelay() const;
    /// Raises OnBattleComplete, then the win or the loss.
    void EndBattle(bool won);
    struct Strength {
        std::int64_t player = 0;
        std::int64_t enemy = 0;
    };
    /// Health left in each side's standing towers.
    static Strength RemainingStrength();
    void DecideByStrength();

    bool _battleUnderway = false;
    float _quietBattleSeconds = 0.0f;

    static inline platform::Ref<GameManager> _instance;
};

}  // namespace tarnhold
