#pragma once
// The engine: owns every object, scene, routine and service, and runs the frame loop.
//
// One Engine exists at a time (Engine::Current()); a test makes its own and steps it by hand:
//
//   platform::Engine engine;
//   auto& go = platform::GameObject::Create("Tower");
//   go.AddComponent<Tower>();
//   engine.Step(1.0f / 60.0f);            // one frame of exactly 1/60 s
//
// Order within one frame, Step(dt):
//   1. services: OnFrameStart (input is read here)
//   2. start pass: Start() of components enabled since the last pass
//   3. physics steps, 0..n from an accumulator of scaled time, each:
//        FixedUpdate() of every component; services: OnFixedStep (physics simulation, trigger
//        entries); routines waiting for the fixed update; start pass
//   4. start pass, then Update() of every component
//   5. routines (one pass), then delayed calls (Invoke) that fell due, then delayed Destroys
//   6. services: OnUpdate (animation, navigation, tweens)
//   7. LateUpdate() of every component
//   8. services: OnLateUpdate (audio, rendering)
//   9. scene operations (asynchronous loads and unloads)
//  10. end of frame: destroyed objects get OnDisable and OnDestroy, their routines are freed and
//      their memory released; the calls put off with CallAtFrameEnd; services: OnFrameEnd
// Components enabled or created during a walk join the lists after it; ones disabled or destroyed
// during a walk are skipped for the rest of it.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A service of the engine (physics, navigation, input, rendering...). Hooks run in the order the
/// services were added.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnFrameStart() {}
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnLateUpdate() {}
    virtual void OnFrameEnd() {}
};

struct EngineConfig {
    float fixedDeltaTime = 0.02f;  ///< seconds per physics step
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    /// Quits nothing: destroys every object (OnDisable, OnDestroy) and every service, in reverse.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return s_current; }
    /// A number no earlier engine of this process had: a later engine may take a finished one's
    /// address, so state kept per engine is keyed by this instead.
    std::uint64_t Serial() const { return m_serial; }

    /// Runs one frame; `realDeltaSeconds` is the wall-clock length of the frame (>= 0).
    void Step(float realDeltaSeconds);
    /// Runs `frames` frames of `deltaSeconds` each.
    void StepFrames(int frames, float deltaSeconds = 1.0f / 60.0f);
    /// Runs frames of `deltaSeconds` until `seconds` of real time have passed (rounded up).
    void StepSeconds(float seconds, float deltaSeconds = 1.0f / 60.0f);
    bool InFrame() const { return m_inFrame; }

    TimeState& GetTime() { return m_time; }
    const TimeState& GetTime() const { return m_time; }
    SceneManager& Scenes() { return *m_scenes; }
    TemplateRegistry& Templates() { return m_templates; }
    ObjectTable& Objects() { return m_table; }

    // --- Application events (delivered at once to every component of active objects) ---
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    bool HasFocus() const { return m_hasFocus; }
    /// OnApplicationQuit to every component, then QuitRequested() reads true.
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }

    // --- Services ---
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        RegisterService(ServiceSlot<T>(), std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        std::size_t slot = ServiceSlot<T>();
        return slot < m_serviceBySlot.size() ? static_cast<T*>(m_serviceBySlot[slot]) : nullptr;
    }
    /// The service; throws std::logic_error naming it when it was never added.
    template <class T>
    T& GetService() const {
        if (T* s = FindService<T>()) return *s;
        ThrowMissingService(TypeName<T>());
    }

    // --- Objects ---
    /// Every live component of type T (or implementing T), in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), for callers that search every frame and keep the buffer.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const auto& owned : m_objects) {
            GameObject* object = owned.get();
            if (!object || !object->IsAlive() || (!includeInactive && !object->IsActiveInHierarchy())) continue;
            for (const auto& component : object->Components())
                if (component->IsAlive())
                    if (auto* t = dynamic_cast<T*>(component.get())) out.push_back(t);
        }
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& owned : m_objects) {
            GameObject* object = owned.get();
            if (!object || !object->IsAlive() || (!includeInactive && !object->IsActiveInHierarchy())) continue;
            if (T* t = object->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// Live objects with the name, or tag, in creation order.
    GameObject* FindObjectByName(std::string_view name) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    std::size_t ObjectCount() const;

    /// Destroys the object and its children: absent at once, freed at the end of the frame.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Removes one component (OnDisable, OnDestroy at the end of the frame).
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    /// What the engine's own lists hold: live objects, handles (objects and components), the
    /// components on each per-frame list (fixed update, update, late update).
    struct Room {
        std::size_t objects = 0;
        std::size_t handles = 0;
        std::size_t lists[3] = {};
    };
    Room Occupied() const;
    /// Makes room in those lists for `room` (counted as Occupied counts), so that objects made up
    /// to it (a battle's units, say) grow none of them. Never gives room back.
    void Reserve(const Room& room);

    /// While a build is open, Awake/OnEnable of new objects wait until the outermost build closes.
    void BeginBuild();
    void EndBuild();

    // --- Internals used by GameObject, Component, SceneManager and routines ---
    GameObject& CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle routine) const;
    /// Runs `call(owner)` once at the end of this frame: after the frame's destroyed objects are
    /// gone, before the services' OnFrameEnd (where the settings store commits the frame), so work
    /// put off to it still belongs to the frame. Skipped when the owner is destroyed by then; objects
    /// the call destroys go at the next frame's end. False outside a frame, where nothing is put
    /// off: do the work at once.
    bool CallAtFrameEnd(Component& owner, void (*call)(Component&));
    void ScheduleInvoke(Component& owner, std::string_view name, float delay, float rate,
                        std::function<void()> body);
    void CancelInvokes(const Component& owner, std::string_view name, bool all);
    bool HasInvokes(const Component& owner, std::string_view name, bool all) const;
    /// Calls fn, logging (never propagating) an exception with the component's description.
    void SafeCall(Component& component, const char* what, const std::function<void()>& fn);
    /// Every object not yet freed (destroyed ones included until the end of the frame), in creation
    /// order. The list is rebuilt on the first call after objects were created or freed, and holds
    /// only until the next creation.
    const std::vector<GameObject*>& AllObjects() const;

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy {
        Handle object;
        double due;
    };
    class ComponentList {
    public:
        void Add(Component& c, int list);
        void Remove(Component& c, int list);
        template <class F>
        void Walk(FrameCall call, F&& f);
        bool Empty() const { return m_items.empty(); }
        std::size_t Size() const { return m_items.size(); }

    private:
        void Compact(int list);
        std::vector<Component*> m_items;
        int m_walking = 0;
        bool m_dirty = false;
        int m_list = 0;
        friend class Engine;
    };

    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = s_nextServiceSlot++;
        return slot;
    }
    void RegisterService(std::size_t slot, std::unique_ptr<EngineService> service);
    [[noreturn]] static void ThrowMissingService(const std::string& name);

    void Awaken(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void StartPass();
    void FixedStep();
    void RunRoutines(detail::WaitKind phase);
    void ResumeRoutine(RoutineEntry& entry);
    void RunInvokes();
    void RunDelayedDestroys();
    void EndOfFrame();
    void RunFrameEndCalls();
    void DestroyImmediateAll();
    void MarkDestroyed(GameObject& object);
    void FreeObjects(std::vector<GameObject*>& objects);
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);

    TimeState m_time;
    ObjectTable m_table;
    TemplateRegistry m_templates;
    std::unique_ptr<SceneManager> m_scenes;
    // Every object not yet freed, in creation order; a freed object leaves a hole (GameObject's
    // m_engineSlot is its index), and the holes are squeezed out once they are half the list, so
    // freeing costs the same whether ten objects or ten thousand remain.
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::size_t m_objectHoles = 0;
    mutable std::vector<GameObject*> m_objectView;  // AllObjects()
    mutable bool m_objectViewStale = true;
    ComponentList m_lists[3];                           // fixed update, update, late update
    std::vector<Handle> m_pendingStart;
    std::vector<Handle> m_pendingAwake;
    std::vector<Handle> m_spareAwake;  // EndBuild's other list
    std::vector<GameObject*> m_activationWalk;  // OnActiveChanged's, shared by nested walks
    std::vector<GameObject*> m_doomedObjects;
    std::vector<Component*> m_doomedComponents;
    std::vector<DelayedDestroy> m_delayedDestroys;
    struct FrameEndCall {
        Handle owner;
        void (*call)(Component&);
    };
    std::vector<FrameEndCall> m_frameEndCalls;
    // Working lists of the frame's passes, kept so that a steady frame takes no memory; each pass
    // empties its own before it returns and none runs inside another.
    struct Scratch {
        std::vector<Handle> starting;
        std::vector<InvokeEntry*> dueInvokes;
        std::vector<Handle> dueDestroys;
        std::vector<Component*> doomedComponents;
        std::vector<GameObject*> doomedRoots;
        std::vector<GameObject*> subtree;
        std::vector<GameObject*> walk;
        std::vector<FrameEndCall> frameEndCalls;
    } m_scratch;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextRoutineId = 1;
    int m_routinePass = 0;
    std::vector<std::unique_ptr<InvokeEntry>> m_invokes;
    std::uint64_t m_nextInvokeSeq = 1;
    int m_buildDepth = 0;
    bool m_inFrame = false;
    bool m_hasFocus = true;
    bool m_quitRequested = false;
    bool m_shuttingDown = false;
    std::vector<std::unique_ptr<EngineService>> m_services;
    std::vector<EngineService*> m_serviceBySlot;

    std::uint64_t m_serial = 0;

    static inline Engine* s_current = nullptr;
    static inline std::uint64_t s_engines = 0;
    static inline std::size_t s_nextServiceSlot = 0;
};

/// Shorthands on the current engine.
inline void Destroy(GameObject& object, float delaySeconds = 0.0f) { Engine::Current().Destroy(object, delaySeconds); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) { return Engine::Current().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return Engine::Current().FindObjectsOfType<T>(includeInactive); }

}  // namespace platform
