#pragma once
// Routines: game logic that runs over several frames, written as C++20 coroutines.
//
//   platform::Routine Tower::Blink() {
//       while (true) {
//           co_await platform::WaitForSeconds(0.5f);   // game (scaled) seconds
//           Toggle();
//       }
//   }
//   ...  StartRoutine(Blink());
//
// A routine belongs to the component that started it. It runs at once up to its first wait, then is
// resumed by the engine once per frame, after every Update (see Engine.h for the frame order). It
// is destroyed — its frame freed, never resumed again — when it ends, when it is stopped, when its
// component is destroyed, or when its object is deactivated. So a routine may use `this` freely, but
// must reach other objects through Ref.
//
// Waits (all are cheap values; a wait may be stored and awaited again):
//   WaitForSeconds(s)          game seconds: freezes at time scale 0, slower in slow motion
//   WaitForSecondsRealtime(s)  unscaled seconds
//   NextFrame()                resumes in the next frame's routine pass
//   WaitForFixedUpdate()       resumes after the next physics step
//   WaitUntil(pred) / WaitWhile(pred)   pred is checked once per frame, in the routine pass
//   co_await SomeRoutine()     runs a nested routine to its end
//   co_await WaitForRoutine(h) waits until a routine started elsewhere has ended

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, FixedStep, ScaledUntil, RealUntil, Predicate, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::uint64_t routineId = 0;
    std::function<bool()> predicate;  // true = may resume
};

/// The running chain of one started routine; set while the engine resumes it.
struct RoutineContext {
    std::coroutine_handle<> leaf;
    WaitState wait;
    std::exception_ptr error;
};

RoutineContext* CurrentRoutineContext();
/// Makes `context` the running routine's context; returns the previous one (engine use).
RoutineContext* ExchangeRoutineContext(RoutineContext* context);
/// Registers the wait with the running routine; returns false (do not suspend) outside of one.
bool SuspendCurrent(WaitState wait);

}  // namespace detail

/// Return type of every routine. Move-only; owns the coroutine frame.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  ///< the routine that awaits this one, if any
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the objects' pool (see ObjectHeap.h): a big battle starts routines by
        // the thousand a second (a flash per hit), and the general heap stays out of the frame.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* pointer, std::size_t bytes) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }

    /// Awaiting a routine runs it, nested, until it ends.
    struct NestedAwaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {m_handle}; }
    NestedAwaiter operator co_await() & noexcept { return {m_handle}; }

    std::coroutine_handle<promise_type> RawHandle() const { return m_handle; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

/// Identifies a started routine; 0 = none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>) { return SuspendCurrent(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Game seconds (scaled by the time scale). Non-positive values resume next frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    detail::WaitAwaiter operator co_await() const;
};
/// Unscaled seconds.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    detail::WaitAwaiter operator co_await() const;
};
struct NextFrame {
    detail::WaitAwaiter operator co_await() const;
};
struct WaitForFixedUpdate {
    detail::WaitAwaiter operator co_await() const;
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    detail::WaitAwaiter operator co_await() const;
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    detail::WaitAwaiter operator co_await() const;
};
struct WaitForRoutine {
    RoutineHandle routine;
    explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
    detail::WaitAwaiter operator co_await() const;
};

}  // namespace platform
