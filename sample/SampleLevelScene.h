#pragma once
// One level scene of the sample, "Level N": the framework's level manager and interface managers,
// the screens they drive, and the level's play.

namespace platform {
class Scene;
}  // namespace platform

namespace sample {

void BuildLevelScene(platform::Scene& scene, int levelNumber);

}  // namespace sample
