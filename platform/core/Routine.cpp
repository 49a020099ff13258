/*
 * Keeps track of which coroutine in a chain is to run next and what it waits for, through a
 * per-thread context pointer. Awaiting a wait object builds a WaitState, which SuspendCurrent
 * stores in the context; awaiting a routine makes the child the leaf, and the child's end hands
 * the leaf back to its parent. The context must therefore be set with ExchangeRoutineContext
 * before a routine is resumed, and put back afterwards.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/ObjectHeap.h"
#include "platform/log/Log.h"

namespace platform {
namespace detail {
namespace {
thread_local RoutineContext* t_context = nullptr;
}

RoutineContext* CurrentRoutineContext() { return t_context; }

RoutineContext* ExchangeRoutineContext(RoutineContext* context) {
    RoutineContext* previous = t_context;
    t_context = context;
    return previous;
}

bool SuspendCurrent(WaitState wait) {
    if (!t_context) {
        Log::Error("a routine wait was awaited outside a routine started with StartRoutine; it does not wait");
        // False from await_suspend makes the coroutine carry on at once.
        return false;
    }
    // Stamped at the moment of suspension, so a wait object stored earlier does not carry an old
    // frame number.
    wait.frame = Engine::Current().GetTime().frameCount;
    t_context->wait = std::move(wait);
    return true;
}

}  // namespace detail

void* Routine::promise_type::operator new(std::size_t bytes) { return object_heap::Allocate(bytes); }

void Routine::promise_type::operator delete(void* pointer, std::size_t bytes) noexcept { object_heap::Free(pointer, bytes); }

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // If A awaits B and B ends, A becomes the leaf and runs immediately. The outermost routine has
    // no continuation, so the leaf becomes null and the no-op handle returns control to whoever
    // resumed the chain.
    std::coroutine_handle<> next = h.promise().continuation;
    detail::RoutineContext* context = detail::CurrentRoutineContext();
    // A failed nested routine ends the whole chain: the caller never sees a half-done step.
    if (context && context->error) next = nullptr;
    if (context) context->leaf = next;
    return next ? next : std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (detail::RoutineContext* context = detail::CurrentRoutineContext()) {
        // Runs before the final suspend, where FinalAwaiter sees the error and leaves the parent
        // suspended.
        context->error = std::current_exception();
    } else {
        try {
            throw;
        } catch (const std::exception& e) {
            Log::Error("routine failed: {}", e.what());
        } catch (...) {
            Log::Error("routine failed with an unknown exception");
        }
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed before the other is taken over, and the source is
        // left empty so that a frame has one owner.
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    // A nested Routine held in the frame, such as an awaited temporary, is destroyed along with
    // it.
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    // The child is now the innermost routine, so its waits must resume it rather than the parent.
    // Returning it starts it without losing a frame.
    if (detail::RoutineContext* context = detail::CurrentRoutineContext()) context->leaf = child;
    return child;
}

using detail::WaitAwaiter;
using detail::WaitKind;
using detail::WaitState;

WaitAwaiter WaitForSeconds::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::ScaledUntil;
    // The deadline is fixed when the wait is awaited, not when it is constructed: at game time 10,
    // a wait of 0.5 ends at 10.5, and awaiting the same object later counts afresh.
    w.until = Engine::Current().GetTime().gameTime + seconds;
    return {std::move(w)};
}

WaitAwaiter WaitForSecondsRealtime::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::RealUntil;
    w.until = Engine::Current().GetTime().unscaledTime + seconds;
    return {std::move(w)};
}

WaitAwaiter NextFrame::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::NextFrame;
    return {std::move(w)};
}

WaitAwaiter WaitForFixedUpdate::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::FixedStep;
    return {std::move(w)};
}

WaitAwaiter WaitUntil::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::Predicate;
    w.predicate = condition;
    return {std::move(w)};
}

WaitAwaiter WaitWhile::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::Predicate;
    // Negated because a predicate returning true means the routine may resume; the condition is
    // copied so the lambda does not depend on this object's lifetime.
    w.predicate = [c = condition] { return !c(); };
    return {std::move(w)};
}

WaitAwaiter WaitForRoutine::operator co_await() const {
    WaitState w;
    w.kind = WaitKind::Routine;
    w.routineId = routine.id;
    return {std::move(w)};
}

}  // namespace platform
