/*
 * Shows the overlay image, passes the chosen animation to the animator and schedules the hide.
 */
#include "levels/Loading2.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/UiImage.h"

namespace tarnhold {

int Loading2::AnimationId() {
    static const int id = platform::Animator::StringToHash("AnimationId");
    return id;
}

void Loading2::In() { Play(1); }

void Loading2::Out() { Play(2); }

void Loading2::Play(int id) {
    GetGameObject().SetActive(true);
    // Looked up on the first play and then kept; after a failed lookup the next play tries again.
    if (!_image) _image = GetComponent<platform::UiImage>();
    if (platform::UiImage* image = _image.Get()) {
        image->SetEnabled(true);
    } else {
        platform::Log::Warning("Loading2 on '{}': no image on the overlay's object; nothing is shown",
                               GetGameObject().GetName());
    }
    _currentId = id;
    SetParameter();
    Invoke("DisableMe", disableAfter, [this] { DisableMe(); });
}

void Loading2::DisableMe() {
    // The parameter is sent from _currentId as it stands now: after In() and then Out(), the first
    // hide sends 2, not 1.
    if (platform::UiImage* image = _image.Get()) image->SetEnabled(false);
    SetParameter();
}

void Loading2::SetParameter() {
    if (platform::Animator* overlay = animator.Get()) overlay->SetInteger(AnimationId(), _currentId);
}

}  // namespace tarnhold
