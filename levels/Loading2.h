#pragma once
// Loading2: the transition overlay between battles, an animated full-screen image. In() plays
// the "in" animation at the end of a battle, Out() the "out" animation when the next level
// starts loading; both show the image and hide it again `disableAfter` game seconds later.
//
// The animations are chosen by the animator's integer parameter "AnimationId": 1 in, 2 out.
// Each In()/Out() schedules its own hide; a hide still pending from an earlier call is not
// cancelled, so calling Out() soon after In() hides the image when the first delay runs out.
// The overlay's object stays active after its first use; only its image is hidden.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class UiImage;
}  // namespace platform

namespace tarnhold {

class Loading2 final : public platform::Component {
public:
    /// Plays the overlay's animations; may be left empty (the image is still shown and hidden).
    platform::Ref<platform::Animator> animator;
    static constexpr float kDefaultDisableAfter = 1.0f;
    /// Game seconds the image stays up after In() or Out().
    float disableAfter = kDefaultDisableAfter;

    /// Handle of the parameter "AnimationId".
    static int AnimationId();

    /// Seconds the overlay stays up: `disableAfter`.
    float Delay() const { return disableAfter; }
    /// The last animation asked for: 0 none yet, 1 in, 2 out.
    int CurrentId() const { return _currentId; }

    void In();
    void Out();
    /// Hides the image and sets the parameter to the last requested animation again.
    void DisableMe();

private:
    void Play(int id);
    void SetParameter();

    int _currentId = 0;
    platform::Ref<platform::UiImage> _image;
};

}  // namespace tarnhold
