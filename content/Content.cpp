#include "content/Content.h"

#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace tarnhold::content {
namespace {

void BuildCameraAndLight() {
    auto& cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 22.0f, -16.0f});
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 1.0f});
    cameraObject.AddComponent<platform::Camera>().fieldOfView = 50.0f;

    auto& lightObject = platform::GameObject::Create("Directional Light");
    lightObject.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    lightObject.AddComponent<platform::Light>();
}

void BuildHub() {
    platform::GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
}

void BuildStartup(platform::Scene&) {
    BuildHub();
    BuildCameraAndLight();
}

void BuildGame(platform::Scene&) {
    BuildHub();
    BuildCameraAndLight();
}

}  // namespace

void RegisterGame(platform::Engine& engine) {
    engine.Scenes().Register(kStartupScene, BuildStartup);
    engine.Scenes().Register(kGameScene, BuildGame);
}

}  // namespace tarnhold::content
