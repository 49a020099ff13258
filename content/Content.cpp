/*
 * Registers the templates first, then binds each scene name to the function that builds that
 * scene.
 */
#include "content/Content.h"

#include "content/Characters.h"
#include "content/MetaHud.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "platform/core/Engine.h"

namespace tarnhold::content {

void RegisterGame(platform::Engine& engine) {
    RegisterTemplates(engine);
    RegisterMetaTemplates(engine);
    RegisterCharacterTemplates(engine);
    platform::SceneManager& scenes = engine.Scenes();
    scenes.Register(kStartupScene, BuildStartupScene);
    scenes.Register(kGameScene, BuildGameScene);
    // Ids start at 1 and the array at 0, so id 1 takes kEnvironmentScenes[0]. The lambda copies id
    // because it outlives the loop.
    for (int id = 1; id <= kMaxEnvironmentId; ++id)
        scenes.Register(kEnvironmentScenes[id - 1], [id](platform::Scene& scene) { BuildEnvironmentScene(scene, id); });
    scenes.Register(kShopScene, BuildShopScene);
}

}  // namespace tarnhold::content
