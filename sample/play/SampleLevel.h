#pragma once
// The sample game's level play: what a scene "Level N" holds besides the framework's flow.
//
//   scenes.Register("Level 1", [](platform::Scene&) {
//       ...the level manager and the result panels...
//       sample::BuildLevel(1);
//   });
//
// BuildLevel fills the scene being built: the arena with its navigation surface, the camera with
// the three pointer controllers, a light, the player, the gates that send targets, two turrets,
// the ball the player can drag, the interface (health bars, hit texts) and, on level 1, the
// tutorial. The play waits for the level manager: it begins when the level's state becomes
// Progress (after the home screen's play button, or at once with directGameplay) and reports its
// one outcome through the scene's QvLevelManager, LevelComplete() when every target is down and
// LevelFailed() when a target reaches the player. Without a level manager the outcome is only
// logged.
//
// The play is deterministic: targets leave the gates in a fixed order at fixed times and walk the
// same paths for the same frame steps, so a scenario can tap and swipe at known screen points.
// On a 540x960 screen (pixels from the top left):
//   (270, 260)               the first level's first target, waiting at the middle gate while the
//                            lesson runs: a tap there selects it
//   (270, 900) -> (270, 760)  a swipe up, clear of everything: it throws at the selected target,
//                            else at the one closest to the player; two balls take a target down
//   (383, 800)               the ball to hold and drag
// The lesson's TutorialNextButton sits in the middle of the screen, under its hint's words.
// Doing nothing loses a level: the turrets alone never stop a target.
//
// Services the scene needs: PhysicsWorld, NavigationWorld, InputService, UiSystem and TweenSystem;
// a RenderSystem for pictures. The dump's "targets" key comes from DumpTargets().

#include <nlohmann/json.hpp>

namespace sample {

class LevelPlay;

/// What makes one level harder than the last.
struct LevelSettings {
    int targets = 3;              ///< sent by the gates, one after the other
    float targetSpeed = 1.2f;     ///< top walking speed, m/s
    float spawnInterval = 4.0f;   ///< game seconds between two targets
    float targetHealth = 100.0f;  ///< hit points of each target
    bool tutorial = false;        ///< the first level teaches the controls first
};

/// Levels the sample ships ("Level 1" to "Level 3").
inline constexpr int kLevelCount = 3;

/// The settings of `level`; a number outside 1..kLevelCount is clamped into it with a log line.
LevelSettings SettingsForLevel(int level);

/// Fills the scene being built with the play of `level` (see above) and returns its conductor.
/// Call it inside a scene builder (or a build block), once per scene.
LevelPlay& BuildLevel(int level);

/// The dump's "targets": one {"health", "selected"} per target still standing, in spawn order.
/// Empty outside a level.
nlohmann::json DumpTargets();

}  // namespace sample
