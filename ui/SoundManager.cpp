/*
 * Keeps the pressed state, the two faces and the stored setting in step. Start copies the stored
 * setting into _isSoundOn and picks the face. From then on SoundButton decides by that copy alone,
 * flips the faces and hands over to SoundOn or SoundOff, which notify the hub and store the value.
 */
#include "ui/SoundManager.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/ui/Button.h"
#include "ui/UiSupport.h"

namespace tarnhold {

namespace {
constexpr int kSoundOn = 1;
constexpr int kSoundOff = 0;
}  // namespace

platform::Ref<SoundManager> SoundManager::Instance() { return _instance; }

void SoundManager::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &SoundManager::SoundButton);
    uisupport::Bind(*this, "SoundButton", &SoundManager::SoundButton);
}

void SoundManager::Start() {
    _instance = this;
    if (GameManager* gm = uisupport::AnyController(*this, "reading the sound setting"))
        _isSoundOn = gm->Sound() == kSoundOn;
    CheckSoundStatus();
}

void SoundManager::OnDestroy() {
    // The handle test matters when another toggle has started since: Start overwrites _instance,
    // and the older object must not clear the newer one's entry.
    if (_instance.GetHandle() == GetHandle()) _instance.Reset();
}

void SoundManager::CheckSoundStatus() {
    GameManager* gm = uisupport::AnyController(*this, "showing the sound setting");
    if (!gm) return;
    const bool on = gm->Sound() == kSoundOn;
    uisupport::SetActive(soundOffImage, on, *this, "soundOffImage");
    uisupport::SetActive(soundOnImage, !on, *this, "soundOnImage");
}

void SoundManager::SoundButton() {
    if (_isSoundOn) {
        uisupport::SetActive(soundOffImage, false, *this, "soundOffImage");
        uisupport::SetActive(soundOnImage, true, *this, "soundOnImage");
        _isSoundOn = false;
        SoundOff();
    } else {
        uisupport::SetActive(soundOnImage, false, *this, "soundOnImage");
        uisupport::SetActive(soundOffImage, true, *this, "soundOffImage");
        _isSoundOn = true;
        SoundOn();
    }
}

// The hub is told before the value is stored, so a listener that reads GameManager::Sound during
// the notification still sees the old setting. A missing hub does not stop the storing.
void SoundManager::SoundOn() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "OnSoundEnable")) hub->SoundEnable();
    if (GameManager* gm = uisupport::AnyController(*this, "storing the sound setting")) gm->SetSound(kSoundOn);
}

void SoundManager::SoundOff() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "OnSoundDisable")) hub->SoundDisable();
    if (GameManager* gm = uisupport::AnyController(*this, "storing the sound setting")) gm->SetSound(kSoundOff);
}

}  // namespace tarnhold
