#pragma once
// The game's content: every scene builder and template the game uses, registered on one engine.
//
//   platform::Engine engine;
//   engine.AddService<platform::SettingsStore>();   // ...and the other services the program runs
//   tarnhold::content::RegisterGame(engine);
//   engine.Scenes().LoadScene(tarnhold::content::kStartupScene);
//
// RegisterGame adds no service: the program (or a test) decides which services run. Scenes built
// without a service simply lack what it would have drawn, played or simulated.

namespace platform {
class Engine;
}

namespace tarnhold::content {

/// Registers the scenes ("Startup", "Tarnhold", the environment scenes and "sHOP") and every
/// template the scenes and definitions name. Calling it twice re-registers the same builders.
void RegisterGame(platform::Engine& engine);

/// The scene the program loads first; its loading bar switches to "Tarnhold".
inline constexpr const char* kStartupScene = "Startup";
/// The gameplay scene.
inline constexpr const char* kGameScene = "Tarnhold";
/// The shop scene.
inline constexpr const char* kShopScene = "sHOP";

}  // namespace tarnhold::content
