#pragma once
// SoundManager: the sound on/off toggle. It stores the setting (GameManager::Sound, 1 on, 0 off)
// and announces each change on the hub, which every living unit's AgentSoundManager follows.
// The two faces show what a press will do: with sound on, `soundOffImage` shows.
//
// Scene wiring: the Button on this component's object calls SoundButton() (attached when the
// component wakes); give the object the name "SoundButton".

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tarnhold {

class SoundManager final : public platform::Component {
public:
    static platform::Ref<SoundManager> Instance();

    platform::Ref<platform::GameObject> soundOnImage;
    platform::Ref<platform::GameObject> soundOffImage;

    bool IsSoundOn() const { return _isSoundOn; }

    /// The toggle: flips the faces and the setting.
    void SoundButton();
    /// Raises OnSoundEnable, then stores Sound = 1.
    void SoundOn();
    /// Raises OnSoundDisable, then stores Sound = 0.
    void SoundOff();
    /// Shows the face that matches the stored setting.
    void CheckSoundStatus();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _isSoundOn = true;
    static inline platform::Ref<SoundManager> _instance;
};

}  // namespace tarnhold
