#include "sample/SampleSounds.h"

#include "kit/flow/QvLevelManager.h"
#include "kit/sound/QvSoundManager.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace sample {

namespace {

using Quorvel::Sound::QvSoundManager;

// Interface sounds are heard where the player is: at the camera.
void PlayAtListener(const platform::AudioClipPtr& clip) {
    const platform::Camera* camera = platform::Camera::Main();
    QvSoundManager::Instance().PlayFx(clip, camera ? camera->GetTransform().GetPosition() : glm::vec3(0.0f));
}

}  // namespace

void SampleSounds::OnEnable() {
    _connections.Listen<Quorvel::Events::QvUIButtonEvent>(this);
    // The level manager's outcome notifications are static: they reach us from whichever level
    // scene is loaded.
    _connections.Connect(Quorvel::Flow::QvLevelManager::onLevelComplete, [] { PlayAtListener(platform::Synth::Win()); });
    _connections.Connect(Quorvel::Flow::QvLevelManager::onLevelFailed, [] { PlayAtListener(platform::Synth::Fail()); });
}

void SampleSounds::OnQvEvent(Quorvel::Events::QvUIButtonEvent) { PlayAtListener(platform::Synth::ButtonClick()); }

void BuildSampleSounds() {
    auto& object = platform::GameObject::Create("QvSoundManager");
    object.AddComponent<QvSoundManager>();
    object.AddComponent<SampleSounds>();
}

}  // namespace sample
