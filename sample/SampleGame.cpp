/*
 * Gives the engine's scene manager a builder for the splash scene, the loading scene and every
 * level scene, each under the name it is loaded by.
 */
#include "sample/SampleGame.h"

#include "framework/core/QvConstants.h"
#include "platform/core/Engine.h"
#include "sample/SampleCharacters.h"
#include "sample/SampleLevelScene.h"
#include "sample/menu/Screens.h"

#include <string>

namespace sample {

// Each level's lambda copies its number, so it stays valid after the loop variable is gone.
void RegisterSampleGame(platform::Engine& engine) {
    UseSampleCharacterArt();
    platform::SceneManager& scenes = engine.Scenes();
    scenes.Register(kStartupScene, menu::BuildSplashScene);
    scenes.Register(std::string(Quorvel::Core::QvConstants::Scenes::Loading), menu::BuildLoadingScene);
    // The game manager loads levels by name: "Level " followed by the level.
    for (int level = 1; level <= kLevelCount; ++level)
        scenes.Register(Quorvel::Core::QvConstants::Scenes::LevelSceneName(level), [level](platform::Scene& scene) { BuildLevelScene(scene, level); });
}

}  // namespace sample
