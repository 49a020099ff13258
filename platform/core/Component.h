#pragma once
// Component: a behaviour attached to a GameObject. Override the lifecycle calls you need; the engine
// calls each one only on components that override it (a component without Update costs nothing
// per frame).
//
// Lifecycle (see Engine.h for where each call falls within a frame):
//   Awake        once, when the object is first active (for objects built by a scene or template:
//                once the whole build is done, so every field the builder set is in place)
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the component's first FixedUpdate/Update, also for objects created
//                during play (they start at the next start pass of the frame)
//   FixedUpdate  every physics step (0..n per frame)
//   Update       every frame
//   LateUpdate   every frame, after all Updates, routines and delayed calls
//   OnDisable    when disabled, deactivated, or before OnDestroy
//   OnDestroy    once, at the end of the frame in which the object was destroyed
//   OnTriggerEnter, OnApplicationFocus, OnApplicationPause, OnApplicationQuit
//
// Exceptions thrown out of any of these (an absent Ref, say) are caught by the engine and logged
// with the component's type and object name; the game goes on.

#include "platform/core/Object.h"
#include "platform/core/ObjectHeap.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class Collider;

/// The per-frame calls, for PrefetchFor.
enum class FrameCall : std::uint8_t { FixedUpdate, Update, LateUpdate };

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_owner; }
    Transform& GetTransform() const;
    /// The component's own enabled flag.
    bool IsEnabled() const { return m_enabled; }
    /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy: the state in which it is updated.
    bool IsActiveAndEnabled() const;
    /// "Tower on 'Tower(Clone)'", for log lines.
    std::string Describe() const;

    template <class T> T* GetComponent() const;

    // --- Lifecycle (override what you need) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// Called a few components ahead of `call` in the same walk. An override only asks for the
    /// memory that call is going to read (Prefetch), such as another object's, and changes nothing:
    /// the walk then reaches it with the lines already on their way instead of waiting for each.
    /// The first 128 bytes of the component are in the cache by then; what the override reads
    /// belongs there (the first fields of the class).
    virtual void PrefetchFor(FrameCall /*call*/) const {}

    // --- Routines ---
    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// On an inactive object the routine is refused with a log line (it could never run).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle routine) const;

    // --- Named operations and delayed calls ---
    /// Makes an operation callable by name (clip events, SendMessage, Invoke). Rebinding replaces.
    void BindOperation(std::string_view name, std::function<void()> operation);
    /// Calls the bound operation; false when this component has none of that name.
    bool CallOperation(std::string_view name);
    bool HasOperation(std::string_view name) const;
    /// Calls the bound operation `name` after `delay` game seconds (scaled time; frozen at scale 0).
    /// A missing operation is logged when the call falls due.
    void Invoke(std::string_view name, float delay);
    /// The same with an explicit body, still cancellable by name.
    void Invoke(std::string_view name, float delay, std::function<void()> body);
    /// First call after `delay`, then every `rate` game seconds until cancelled.
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke(std::string_view name);
    /// Cancels every pending delayed call of this component.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool m_startedRoutine = false;  // ever; most components never do, and so skip the routine scan
    std::uint8_t m_overrides = 0;  // which per-frame calls this type overrides (Engine.h)
    std::uint32_t m_listIndex[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    // From the object pool: a unit spawned in the middle of a battle takes the storage of one that died.
    PoolVector<std::pair<PoolString, std::function<void()>>> m_operations;
};

}  // namespace platform
