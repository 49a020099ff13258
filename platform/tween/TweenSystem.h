#pragma once
// The service that owns and advances every tween of an engine (see Tween.h for the game-facing
// API). Add it once; Tweens:: adds it on first use when an engine has none.
//
// Per frame, in OnUpdate: every tween that was alive when the pass began advances by the frame's
// game time (or unscaled time); tweens created by callbacks during the pass join afterwards and
// first advance in the next frame. Ended tweens are dropped at the end of the pass.

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class TweenSystem : public EngineService {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    void OnUpdate(float deltaTime) override;

    /// Takes a fresh tween; it advances from the next pass (this frame's if the pass is still ahead).
    void Add(std::shared_ptr<detail::TweenCore> core);

    int Kill(Handle target, bool complete);
    int Complete(Handle target);
    int KillAll(bool complete);
    bool IsTweening(Handle target) const;
    /// Top-level tweens and sequences not yet ended (tweens inside sequences are not counted).
    std::size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> m_joining;  // created during a pass
    bool m_inPass = false;
};

}  // namespace platform
