/*
 * Drives tweens once per frame and ends or counts them on request. Two lists share the tweens: one
 * is walked by the frame pass, the other collects those added while that pass runs, and the pass
 * merges them at its end. Killing or completing only changes a tween's phase; the entry stays
 * listed until the next sweep, so queries have to skip ended tweens as well as those owned by a
 * sequence.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <exception>

namespace platform {

TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
    if (!core) return;
    (m_inPass ? m_joining : m_tweens).push_back(std::move(core));
}

void TweenSystem::OnUpdate(float deltaTime) {
    m_inPass = true;
    const double scaled = deltaTime;
    const double unscaled = Time::UnscaledDeltaTime();
    // Index loop: callbacks may add tweens (they go to m_joining) but never touch m_tweens itself.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // The copied pointer shares ownership, so the tween outlives its own callbacks whatever
        // they do with handles.
        std::shared_ptr<detail::TweenCore> core = m_tweens[i];
        // A tween placed in a sequence runs on the sequence's clock; advancing it here too would
        // move it twice per frame.
        if (core->inSequence) continue;
        try {
            detail::Advance(*core, core->unscaled ? unscaled : scaled);
        } catch (const std::exception& error) {
            // A setter or callback failed: this tween is over, the others go on.
            Log::Error("Tween: a callback failed and the tween was stopped: {}", error.what());
            core->phase = detail::TweenPhase::Killed;
        }
    }
    m_inPass = false;
    // Dropping a sequenced tween releases only this list's reference; the sequence item holds its
    // own.
    std::erase_if(m_tweens, [](const auto& core) { return core->Ended() || core->inSequence; });
    // Joining after the loop means a tween created by a callback in a 0.016 s frame gets none of
    // that 0.016 s.
    for (auto& core : m_joining) m_tweens.push_back(std::move(core));
    m_joining.clear();
}

namespace {

template <class F>
int ForMatching(std::vector<std::shared_ptr<detail::TweenCore>>& list, Handle target, F&& f) {
    int count = 0;
    // A callback run by f may create tweens; they land in the other list or at the back, and a
    // snapshot of the size keeps this walk to the tweens that existed when it began.
    const std::size_t size = list.size();
    for (std::size_t i = 0; i < size && i < list.size(); ++i) {
        // Copy, not reference: outside a pass, f's callback may append to this very list and
        // reallocate it.
        std::shared_ptr<detail::TweenCore> core = list[i];
        if (core->Ended() || core->inSequence || !detail::Touches(*core, target)) continue;
        f(*core);
        ++count;
    }
    return count;
}

void KillOne(detail::TweenCore& core, bool complete) {
    if (complete) detail::CompleteNow(core);
    // A successful completion has already ended the tween, so its Completed phase is kept; a plain
    // kill runs no callback.
    if (!core.Ended()) core.phase = detail::TweenPhase::Killed;
}

}  // namespace

int TweenSystem::Kill(Handle target, bool complete) {
    // Tweens without a target can't be selected this way; their handle or KillAll reaches them.
    if (target.IsNull()) return 0;
    auto kill = [complete](detail::TweenCore& core) { KillOne(core, complete); };
    return ForMatching(m_tweens, target, kill) + ForMatching(m_joining, target, kill);
}

int TweenSystem::Complete(Handle target) {
    if (target.IsNull()) return 0;
    auto complete = [](detail::TweenCore& core) { detail::CompleteNow(core); };
    return ForMatching(m_tweens, target, complete) + ForMatching(m_joining, target, complete);
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    for (auto* list : {&m_tweens, &m_joining}) {
        const std::size_t size = list->size();
        for (std::size_t i = 0; i < size && i < list->size(); ++i) {
            std::shared_ptr<detail::TweenCore> core = (*list)[i];
            if (core->Ended() || core->inSequence) continue;
            KillOne(*core, complete);
            // A sequence counts once, however many tweens it holds.
            ++count;
        }
    }
    return count;
}

bool TweenSystem::IsTweening(Handle target) const {
    if (target.IsNull()) return false;
    auto match = [&](const auto& core) { return !core->Ended() && !core->inSequence && detail::Touches(*core, target); };
    return std::any_of(m_tweens.begin(), m_tweens.end(), match) || std::any_of(m_joining.begin(), m_joining.end(), match);
}

std::size_t TweenSystem::ActiveCount() const {
    auto live = [](const auto& core) { return !core->Ended() && !core->inSequence; };
    return static_cast<std::size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), live) +
                                    std::count_if(m_joining.begin(), m_joining.end(), live));
}

}  // namespace platform
