/*
 * Runs the game one frame at a time: Step moves the clock on, then drives starts, fixed steps,
 * updates, routines, delayed calls and late updates, and ends by freeing what was destroyed.
 * ActivateComponent puts a component on the per-frame lists and in the queue for Start;
 * DeactivateComponent and destruction take it off the lists. Destroying has two stages:
 * MarkDestroyed ends an object's life at once, but its memory stays until EndOfFrame, so pointers
 * held during the frame remain usable. Delayed work keeps handles and resolves them when it falls
 * due. Callbacks may add, disable or destroy objects, so loops go by index, over copies or over
 * swapped-out lists.
 */
#include "platform/core/Engine.h"

#include "platform/core/ObjectHeap.h"
#include "platform/core/Prefetch.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

// Routines and delayed calls start by the hundred a second in a battle (a flash per hit, a unit's
// removal after its death): their entries come from the objects' pool, like the routines' frames.
struct Engine::RoutineEntry {
    std::uint64_t id = 0;
    Handle owner;
    Routine root;
    // Holds the coroutine to resume next, what it waits for and an exception that escaped it.
    // ResumeRoutine hands out its address while the routine runs, so an entry must not move:
    // m_routines keeps entries by unique_ptr, and growing the vector leaves them where they are.
    detail::RoutineContext context;
    // Stopping only sets this flag, because the stop may come from inside the loop over
    // m_routines. RunRoutines and EndOfFrame erase the entry later.
    bool finished = false;

    static void* operator new(std::size_t bytes) { return object_heap::Allocate(bytes); }
    static void operator delete(void* pointer, std::size_t bytes) noexcept { object_heap::Free(pointer, bytes); }
};

struct Engine::InvokeEntry {
    Handle owner;
    std::string name;
    double due = 0.0;
    // Game seconds between repeats; zero or less means the call is made once.
    float rate = -1.0f;
    std::function<void()> body;
    // Breaks ties between calls due at the same moment, so they run in the order they were
    // scheduled.
    std::uint64_t seq = 0;
    bool cancelled = false;

    static void* operator new(std::size_t bytes) { return object_heap::Allocate(bytes); }
    static void operator delete(void* pointer, std::size_t bytes) noexcept { object_heap::Free(pointer, bytes); }
};

namespace {
constexpr int kListFixed = 0;
constexpr int kListUpdate = 1;
constexpr int kListLate = 2;
// Indexed by the three list numbers above, so the order must match theirs: ActivateComponent tests
// kListBits[list] and then adds to m_lists[list].
constexpr std::uint8_t kListBits[3] = {detail::kFixedUpdate, detail::kUpdate, detail::kLateUpdate};
}  // namespace

// ---------------------------------------------------------------- component lists

void Engine::ComponentList::Add(Component& c, int list) {
    m_list = list;
    // The component remembers its slot, so Remove finds it without a search.
    c.m_listIndex[list] = static_cast<std::uint32_t>(m_items.size());
    m_items.push_back(&c);
}

// Leaves a null in the slot instead of closing the gap, so a walk in progress keeps its place. A
// component that is not on the list is ignored, which lets DeactivateComponent run again on one
// that MarkDestroyed has already taken off.
void Engine::ComponentList::Remove(Component& c, int list) {
    const std::uint32_t index = c.m_listIndex[list];
    if (index == UINT32_MAX) return;
    m_items[index] = nullptr;
    c.m_listIndex[list] = UINT32_MAX;
    m_dirty = true;
}

// Closes the gaps and keeps the order: [A, null, C] becomes [A, C], and C's stored index changes
// from 2 to 1. It must not run during a walk, whose index would then point at a different
// component.
void Engine::ComponentList::Compact(int list) {
    std::size_t out = 0;
    for (Component* c : m_items) {
        if (!c) continue;
        c->m_listIndex[list] = static_cast<std::uint32_t>(out);
        m_items[out++] = c;
    }
    m_items.resize(out);
    m_dirty = false;
}

template <class F>
void Engine::ComponentList::Walk(FrameCall call, F&& f) {
    // A nested walk of the same list must leave the gaps alone, since the outer one is still
    // counting through the slots.
    if (m_dirty && m_walking == 0) Compact(m_list);
    ++m_walking;
    // Items added during the walk are appended and wait for the next walk.
    const std::size_t count = m_items.size();
    // Half-way to an item, its first lines (asked for at kPrefetchAhead) are in: it may ask for what
    // its call will read elsewhere, from fields kept there.
    constexpr std::size_t kHintAhead = kPrefetchAhead / 2;
    // The same 128 bytes that Component::PrefetchFor promises its overrides; change the two
    // together.
    constexpr std::size_t kFirstBytes = 128;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count)
            if (const char* ahead = reinterpret_cast<const char*>(m_items[i + kPrefetchAhead])) {
                PrefetchObject(ahead, kFirstBytes);
                Prefetch(ahead + kFirstBytes - 1);  // objects need not start on a line
            }
        // The slot may be null after a Remove. A component still waiting for its Start is given
        // the hint too, although the call below passes it over.
        if (i + kHintAhead < count)
            if (const Component* next = m_items[i + kHintAhead]; next && (next->m_overrides & detail::kPrefetchFor))
                next->PrefetchFor(call);
        // Read afresh from the vector on each turn: an earlier call may have removed this
        // component or made the vector grow and move.
        Component* c = m_items[i];
        // Components are listed as soon as they are enabled, so one enabled since the last
        // StartPass is here already but gets no call before its Start.
        if (c && c->m_started) f(*c);
    }
    --m_walking;
}

// ---------------------------------------------------------------- construction

Engine::Engine(EngineConfig config) {
    if (s_current) throw std::logic_error("only one platform::Engine may exist at a time");
    s_current = this;
    m_serial = ++s_engines;
    ObjectTable::SetCurrent(&m_table);
    // A step of zero would keep the catch-up loop in Step running for ever. Zero, negative and NaN
    // values all fail the comparison and give 0.02.
    m_time.fixedDeltaTime = config.fixedDeltaTime > 0.0f ? config.fixedDeltaTime : 0.02f;
    for (int i = 0; i < 3; ++i) m_lists[i].m_list = i;
    m_scenes = std::make_unique<SceneManager>(*this);
    // The first call put off to a frame's end comes in the middle of a battle (its first counted
    // kill); room for a few then costs nothing.
    constexpr std::size_t kFrameEndCalls = 16;
    m_frameEndCalls.reserve(kFrameEndCalls);
    m_scratch.frameEndCalls.reserve(kFrameEndCalls);
}

// The order matters. Routines and delayed calls go while their owners still exist, then the
// objects with their OnDisable and OnDestroy, then the services. The current engine and table are
// cleared last, so Current() still works inside those callbacks.
Engine::~Engine() {
    m_shuttingDown = true;
    m_routines.clear();
    m_invokes.clear();
    DestroyImmediateAll();
    // Services go in reverse order of their addition, after every object that used them.
    while (!m_services.empty()) m_services.pop_back();
    m_scenes.reset();
    ObjectTable::SetCurrent(nullptr);
    s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) throw std::logic_error("no platform::Engine exists");
    return *s_current;
}

void Engine::RegisterService(std::size_t slot, std::unique_ptr<EngineService> service) {
    // Slots may be filled in any order: registering slot 5 first grows the table to six entries,
    // the other five null.
    if (m_serviceBySlot.size() <= slot) m_serviceBySlot.resize(slot + 1, nullptr);
    if (m_serviceBySlot[slot]) {
        const EngineService& added = *service;
        Log::Error("AddService: {} was added twice; the second replaces the first", DemangledName(typeid(added)));
        // Destroys the old service, so the slot holds a stale pointer until the assignment just
        // below.
        std::erase_if(m_services, [&](const auto& s) { return s.get() == m_serviceBySlot[slot]; });
    }
    m_serviceBySlot[slot] = service.get();
    // Per-frame service calls follow the order of this list. A replacement joins at the end and
    // does not inherit the place of the service it replaces.
    m_services.push_back(std::move(service));
}

void Engine::ThrowMissingService(const std::string& name) {
    throw std::logic_error("engine service " + name + " was never added");
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject& object = *owned;
    m_table.Add(object);
    object.m_scene = &m_scenes->TargetScene();
    // Must always equal the object's index in m_objects, since FreeObjects clears slots by it.
    // Squeezing the list renumbers the objects that stay.
    object.m_engineSlot = static_cast<std::uint32_t>(m_objects.size());
    m_objects.push_back(std::move(owned));
    m_objectViewStale = true;
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

// Scans in creation order and returns the first match, inactive objects included, whereas
// FindObjectsWithTag looks at active ones only. Null entries are slots of freed objects.
GameObject* Engine::FindObjectByName(std::string_view name) const {
    for (const auto& o : m_objects)
        if (o && o->IsAlive() && o->GetName() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects)
        if (o && o->IsAlive() && o->IsActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o && o->IsAlive(); }));
}

Engine::Room Engine::Occupied() const {
    Room room;
    // Counts objects that are destroyed but not yet freed, because they still take up a slot;
    // ObjectCount leaves them out.
    room.objects = m_objects.size() - m_objectHoles;
    room.handles = m_table.LiveCount();
    for (int list = 0; list < 3; ++list) room.lists[list] = m_lists[list].Size();
    return room;
}

void Engine::Reserve(const Room& room) {
    // Freed objects leave holes in the object list until they are half of it.
    m_objects.reserve(2 * room.objects);
    m_table.Reserve(room.handles);
    for (int list = 0; list < 3; ++list) m_lists[list].m_items.reserve(room.lists[list]);
}

// Returns a cached list, rebuilt after objects were created or freed. A later call may rewrite it
// under the caller, so code that runs callbacks while looping copies it first, as
// ForEachActiveComponent does. Destroyed objects stay in it until they are freed.
const std::vector<GameObject*>& Engine::AllObjects() const {
    if (m_objectViewStale) {
        m_objectView.clear();
        for (const auto& o : m_objects)
            if (o) m_objectView.push_back(o.get());
        m_objectViewStale = false;
    }
    return m_objectView;
}

// Frees in creation order and squeezes out the holes once they are half the list: each squeeze is
// paid for by as many frees as it moves objects.
void Engine::FreeObjects(std::vector<GameObject*>& objects) {
    if (objects.empty()) return;
    // Slots are handed out in rising order and squeezing keeps that order, so sorting by slot
    // gives creation order. Each object may appear only once here, or the hole count would come
    // out too high.
    std::sort(objects.begin(), objects.end(),
              [](const GameObject* a, const GameObject* b) { return a->m_engineSlot < b->m_engineSlot; });
    for (GameObject* o : objects) m_objects[o->m_engineSlot].reset();
    m_objectHoles += objects.size();
    m_objectViewStale = true;
    // With 10 slots, 4 holes are left alone (8 is less than 10), while a fifth triggers the
    // squeeze.
    if (m_objectHoles * 2 < m_objects.size()) return;
    std::size_t out = 0;
    for (auto& o : m_objects) {
        if (!o) continue;
        o->m_engineSlot = static_cast<std::uint32_t>(out);
        // Before the first hole, source and target are the same slot and nothing needs to move.
        if (&m_objects[out] != &o) m_objects[out] = std::move(o);
        ++out;
    }
    m_objects.resize(out);
    m_objectHoles = 0;
}

// Pastes the call straight into a try block, so a failure ends that one call and the surrounding
// loop goes on. The do-while makes it a single statement, usable as the body of an if without
// braces. Describe still works when a component destroyed itself in the call, because its memory
// lasts until EndOfFrame.
#define TARNHOLD_SAFE(component, label, call)                                                   \
    do {                                                                                        \
        try {                                                                                   \
            call;                                                                               \
        } catch (const std::exception& ex_) {                                                   \
            Log::Error("{}: {} failed: {}", (component).Describe(), label, ex_.what());         \
        } catch (...) {                                                                         \
            Log::Error("{}: {} failed with an unknown exception", (component).Describe(), label); \
        }                                                                                       \
    } while (false)

// The same guard for callers that hand in a callable; lifecycle walks use the macro directly so
// the hot path builds no std::function.
void Engine::SafeCall(Component& component, const char* what, const std::function<void()>& fn) {
    TARNHOLD_SAFE(component, what, fn());
}

void Engine::OnComponentAttached(Component& component) {
    m_table.Add(component);
    GameObject& owner = component.GetGameObject();
    if (m_buildDepth > 0) {
        // An object with three new components is queued three times. That does no harm: Awaken
        // skips what is already awake and ActivateComponent what is already enabled.
        m_pendingAwake.push_back(owner.GetHandle());
        return;
    }
    // Awake is put off until the object becomes active; OnActiveChanged then reaches it through
    // Awaken.
    if (!owner.IsActiveInHierarchy()) return;
    // Set before the call, so an activation triggered from inside Awake cannot run it a second
    // time. An Awake that throws is not retried, and the component is still enabled.
    component.m_awoken = true;
    TARNHOLD_SAFE(component, "Awake", component.Awake());
    // Checked again because Awake may have disabled the component, destroyed it or deactivated its
    // object.
    if (component.m_enabled && component.IsAlive() && owner.IsActiveInHierarchy()) ActivateComponent(component);
}

// The flag m_enabledCalled keeps OnEnable and OnDisable strictly in pairs, so repeated requests
// are harmless. OnEnable runs last: if it disables its own component, DeactivateComponent finds
// the list entries in place and can undo them.
void Engine::ActivateComponent(Component& component) {
    if (component.m_enabledCalled || !component.IsAlive()) return;
    component.m_enabledCalled = true;
    for (int list = 0; list < 3; ++list)
        if (component.m_overrides & kListBits[list]) m_lists[list].Add(component, list);
    // Being disabled and enabled again before the first Start queues the component twice;
    // StartPass ignores the second handle.
    if (!component.m_started) m_pendingStart.push_back(component.GetHandle());
    TARNHOLD_SAFE(component, "OnEnable", component.OnEnable());
}

// Has no check for being alive, on purpose: MarkDestroyed leaves m_enabledCalled set, and the
// OnDisable still owed to a destroyed component is delivered from here in EndOfFrame.
void Engine::DeactivateComponent(Component& component) {
    if (!component.m_enabledCalled) return;
    component.m_enabledCalled = false;
    for (int list = 0; list < 3; ++list) m_lists[list].Remove(component, list);
    TARNHOLD_SAFE(component, "OnDisable", component.OnDisable());
}

void Engine::Awaken(GameObject& object) {
    // Index loop: Awake and OnEnable may add components to this very object.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        // Tested on every turn, since the previous component's callbacks may have destroyed or
        // deactivated the whole object. The remaining components then wait for the next
        // activation.
        if (!object.IsAlive() || !object.IsActiveInHierarchy()) return;
        Component& c = *object.m_components[i];
        if (!c.IsAlive()) continue;
        if (!c.m_awoken) {
            c.m_awoken = true;
            TARNHOLD_SAFE(c, "Awake", c.Awake());
        }
        if (c.m_enabled && c.IsAlive() && object.IsActiveInHierarchy()) ActivateComponent(c);
    }
}

void Engine::BeginBuild() { ++m_buildDepth; }

void Engine::EndBuild() {
    if (m_buildDepth == 0) {
        Log::Error("EndBuild without BeginBuild");
        return;
    }
    // Builds nest, and only the outermost end wakes anything. The depth is 0 by the time the
    // callbacks run, so a build made inside an Awake wakes its own objects before its EndBuild
    // returns.
    if (--m_buildDepth > 0) return;
    // Two lists take turns, each keeping its memory: the one filled by this build is walked while
    // the other collects what Awake and OnEnable build in turn (a spawned unit's parts, say).
    std::vector<Handle> pending = std::move(m_pendingAwake);
    m_pendingAwake = std::move(m_spareAwake);
    m_pendingAwake.clear();
    for (Handle h : pending)
        if (auto* object = static_cast<GameObject*>(m_table.Resolve(h)); object && object->IsActiveInHierarchy())
            Awaken(*object);
    pending.clear();
    // A build nested in the walk may have left its own list here; the one with more room is kept.
    if (pending.capacity() >= m_spareAwake.capacity()) m_spareAwake = std::move(pending);
}

void Engine::OnComponentEnabledChanged(Component& component) {
    if (!component.IsAlive()) return;
    if (component.m_enabled) {
        // A component that is not awake yet is left alone, because Awaken checks m_enabled itself
        // once Awake has run.
        if (component.m_awoken && component.GetGameObject().IsActiveInHierarchy()) ActivateComponent(component);
    } else {
        DeactivateComponent(component);
    }
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    const bool now = object.IsActiveInHierarchy();
    // Switching an object under an inactive parent changes only its own flag. It is inactive in
    // the hierarchy before and after, so no callbacks are due.
    if (now == wasActiveInHierarchy || !object.IsAlive()) return;
    // One walk list for every activation: a unit's weapon or a pooled label turns on and off with
    // every blow. Enable calls made during the walk may activate other objects; their walk works
    // above this one's part of the list and leaves it as it found it.
    std::vector<GameObject*>& stack = m_activationWalk;
    // If an outer walk has 3 entries waiting when its OnEnable activates another object, base is 3
    // here, and this walk stops when the list is back to 3.
    const std::size_t base = stack.size();
    struct Trim {
        std::vector<GameObject*>& walk;
        std::size_t size;
        ~Trim() { walk.resize(size); }  // should a call throw through the walk
    } trim{stack, base};
    stack.push_back(&object);
    if (now) {
        while (stack.size() > base) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A child switched off by itself stays inactive under an active parent, and so does
            // everything below it.
            if (!o->IsAlive() || !o->m_activeSelf) continue;
            if (m_buildDepth > 0) {
                m_pendingAwake.push_back(o->GetHandle());
            } else {
                Awaken(*o);
            }
            auto children = o->GetTransform().Children();
            // Pushed in reverse so that the first child is popped first: parents wake before their
            // children, and siblings in order.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
        }
    } else {
        while (stack.size() > base) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->m_activeSelf && o != &object) continue;  // was inactive already, and so is all below it
            for (std::size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                // Deactivating an object ends its components' routines, even those of disabled
                // components. Disabling a single component goes through DeactivateComponent alone
                // and lets its routines run on.
                StopRoutines(c);
                DeactivateComponent(c);
            }
            for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetGameObject());
        }
    }
}

// Ends the life of the whole subtree at once: handles go dead, per-frame calls cease and routines
// stop. OnDisable, OnDestroy and the freeing wait for EndOfFrame. Callers must also put the top
// object on the doomed list.
void Engine::MarkDestroyed(GameObject& object) {
    if (object.m_destroyed) return;
    object.m_destroyed = true;
    m_table.MarkDead(object.GetHandle());
    for (auto& c : object.m_components) {
        if (c->m_destroyed) continue;
        c->m_destroyed = true;
        m_table.MarkDead(c->GetHandle());
        for (int list = 0; list < 3; ++list) m_lists[list].Remove(*c, list);
        StopRoutines(*c);
    }
    for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->GetGameObject());
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (!object.IsAlive()) return;
    if (delaySeconds > 0.0f) {
        // Kept as a handle because the object may be destroyed and freed before the delay is over.
        // The delay is in game time, so it stands still at time scale 0.
        m_delayedDestroys.push_back({object.GetHandle(), m_time.gameTime + delaySeconds});
        return;
    }
    MarkDestroyed(object);
    // Only the top object is listed; EndOfFrame gathers its children.
    m_doomedObjects.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    component.m_destroyed = true;
    m_table.MarkDead(component.GetHandle());
    for (int list = 0; list < 3; ++list) m_lists[list].Remove(component, list);
    StopRoutines(component);
    m_doomedComponents.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.GetTransform().Root();
    if (&root != &object.GetTransform())
        Log::Warning("DontDestroyOnLoad: '{}' is not a root object; its root '{}' is kept instead", object.GetName(),
                     root.GetGameObject().GetName());
    root.GetGameObject().SetSceneRecursive(&m_scenes->PersistentScene());
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (!owner.IsAlive() || !owner.GetGameObject().IsActiveInHierarchy()) {
        Log::Error("StartRoutine: {} is inactive or destroyed; the routine is not started", owner.Describe());
        return {};
    }
    // Never cleared again; StopRoutines uses it to skip the scan for components that never started
    // a routine.
    owner.m_startedRoutine = true;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_nextRoutineId++;
    entry->owner = owner.GetHandle();
    // Must be read before the move below, which empties the local routine.
    entry->context.leaf = routine.RawHandle();
    entry->root = std::move(routine);
    RoutineEntry& ref = *entry;
    m_routines.push_back(std::move(entry));
    // The entry is listed first, so the routine can be stopped from within its own first stretch.
    // It may also have finished by the time the handle is returned.
    ResumeRoutine(ref);
    return {ref.id};
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
    if (entry.finished || !entry.context.leaf) {
        entry.finished = true;
        return;
    }
    ++m_routinePass;
    // A routine may start another one while it runs. The inner resume then installs its own
    // context, and the outer one is put back afterwards.
    detail::RoutineContext* previous = detail::ExchangeRoutineContext(&entry.context);
    entry.context.wait = {};
    entry.context.leaf.resume();
    detail::ExchangeRoutineContext(previous);
    --m_routinePass;
    // An exception in the coroutine arrives here through the context. It ends the whole routine.
    if (entry.context.error) {
        try {
            std::rethrow_exception(entry.context.error);
        } catch (const std::exception& e) {
            auto* owner = static_cast<Component*>(m_table.Resolve(entry.owner));
            Log::Error("routine of {} failed: {}", owner ? owner->Describe() : std::string("a destroyed component"), e.what());
        } catch (...) {
            Log::Error("routine failed with an unknown exception");
        }
        entry.finished = true;
    }
    if (!entry.context.leaf || entry.root.Done()) entry.finished = true;
}

// Takes effect at the next wait: a routine that stops itself runs on to that point and is not
// resumed after it.
void Engine::StopRoutine(RoutineHandle routine) {
    for (auto& e : m_routines)
        if (e->id == routine.id) e->finished = true;
}

void Engine::StopRoutines(const Component& owner) {
    if (!owner.m_startedRoutine) return;
    for (auto& e : m_routines)
        if (e->owner == owner.GetHandle()) e->finished = true;
}

bool Engine::IsRoutineRunning(RoutineHandle routine) const {
    return std::any_of(m_routines.begin(), m_routines.end(),
                       [&](const auto& e) { return e->id == routine.id && !e->finished; });
}

void Engine::RunRoutines(detail::WaitKind phase) {
    using detail::WaitKind;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next pass.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.finished) continue;
        const detail::WaitState& w = e.context.wait;
        // A wait begun in frame 10 can end in frame 11 at the earliest. Waits for a fixed step are
        // exempt, because one frame may hold several steps.
        if (w.frame >= m_time.frameCount && w.kind != WaitKind::FixedStep) continue;  // waited this very frame
        bool ready = false;
        if (phase == WaitKind::FixedStep) {
            ready = w.kind == WaitKind::FixedStep;
        } else {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::FixedStep: ready = false; break;
                // Game time stands still at time scale 0, and this wait with it; RealUntil below
                // goes on.
                case WaitKind::ScaledUntil: ready = m_time.gameTime >= w.until; break;
                case WaitKind::RealUntil: ready = m_time.unscaledTime >= w.until; break;
                case WaitKind::Predicate: {
                    auto* owner = static_cast<Component*>(m_table.Resolve(e.owner));
                    if (!owner) break;
                    try {
                        // A missing predicate counts as met.
                        ready = !w.predicate || w.predicate();
                    } catch (const std::exception& ex) {
                        Log::Error("routine of {}: wait condition failed: {}", owner->Describe(), ex.what());
                        e.finished = true;
                    }
                    break;
                }
                // An id no longer in the list counts as not running, so waiting for a routine that
                // has already ended does not block.
                case WaitKind::Routine: ready = !IsRoutineRunning({w.routineId}); break;
            }
        }
        // The wait condition may itself have stopped this routine, or have failed just above.
        if (ready && !e.finished) ResumeRoutine(e);
    }
    if (m_routinePass == 0) std::erase_if(m_routines, [](const auto& e) { return e->finished; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleInvoke(Component& owner, std::string_view name, float delay, float rate, std::function<void()> body) {
    auto entry = std::make_unique<InvokeEntry>();
    entry->owner = owner.GetHandle();
    entry->name = std::string(name);
    entry->due = m_time.gameTime + std::max(0.0f, delay);
    entry->rate = rate;
    entry->body = std::move(body);
    entry->seq = m_nextInvokeSeq++;
    m_invokes.push_back(std::move(entry));
}

// Only marks the entries, because RunInvokes may be holding pointers to them when a call cancels
// another.
void Engine::CancelInvokes(const Component& owner, std::string_view name, bool all) {
    for (auto& e : m_invokes)
        if (e->owner == owner.GetHandle() && (all || e->name == name)) e->cancelled = true;
}

bool Engine::HasInvokes(const Component& owner, std::string_view name, bool all) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == owner.GetHandle() && (all || e->name == name);
    });
}

void Engine::RunInvokes() {
    // Pointers are collected before the first call. Calls scheduled meanwhile wait for the next
    // frame, even with a delay of 0, and the growing list does not move the entries.
    std::vector<InvokeEntry*>& due = m_scratch.dueInvokes;
    due.clear();
    for (auto& e : m_invokes)
        if (!e->cancelled && e->due <= m_time.gameTime) due.push_back(e.get());
    std::sort(due.begin(), due.end(), [](const InvokeEntry* a, const InvokeEntry* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (InvokeEntry* e : due) {
        if (e->cancelled) continue;  // cancelled by an earlier call of this pass
        auto* owner = static_cast<Component*>(m_table.Resolve(e->owner));
        if (!owner) {
            e->cancelled = true;
            continue;
        }
        if (e->rate > 0.0f) {
            // Counted from the due time, not from now, so repeats do not drift. With due 1.0, rate
            // 0.1 and game time 1.35, one call is made now and due becomes 1.1; the backlog is
            // worked off at one call per frame.
            e->due += e->rate;
        } else {
            e->cancelled = true;
        }
        if (e->body) {
            // Entries are only erased below, after the pass: the body lives through its own call.
            SafeCall(*owner, e->name.c_str(), e->body);
        } else if (!owner->CallOperation(e->name)) {
            Log::Error("Invoke: {} has no operation '{}'", owner->Describe(), e->name);
        }
    }
    due.clear();
    std::erase_if(m_invokes, [&](const auto& e) { return e->cancelled || !m_table.Resolve(e->owner); });
}

void Engine::RunDelayedDestroys() {
    if (m_delayedDestroys.empty()) return;
    std::vector<Handle>& due = m_scratch.dueDestroys;
    due.clear();
    std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) {
        if (d.due > m_time.gameTime) return false;
        due.push_back(d.object);
        return true;
    });
    for (Handle h : due)
        if (auto* object = static_cast<GameObject*>(m_table.Resolve(h))) Destroy(*object);
    due.clear();
}

// ---------------------------------------------------------------- the frame

void Engine::StartPass() {
    // Start may enable further components; they start in this same pass.
    for (int round = 0; round < 64 && !m_pendingStart.empty(); ++round) {
        // Swapping lets Start queue new handles in m_pendingStart while this list is walked. The
        // limit of 64 rounds stops an endless chain of starts from hanging the frame; the rest
        // wait for the next pass.
        std::vector<Handle>& pending = m_scratch.starting;
        pending.swap(m_pendingStart);
        for (Handle h : pending) {
            auto* c = static_cast<Component*>(m_table.Resolve(h));
            // A component disabled before its Start is dropped here and queued again when it is
            // next enabled.
            if (!c || c->m_started || !c->m_enabledCalled) continue;
            c->m_started = true;
            TARNHOLD_SAFE(*c, "Start", c->Start());
        }
        pending.clear();
    }
}

void Engine::FixedStep() {
    m_time.inFixedStep = true;
    m_time.fixedTime += m_time.fixedDeltaTime;
    // Runs in every step, so a component created in one fixed step has its Start before its first
    // FixedUpdate in the next.
    StartPass();
    m_lists[kListFixed].Walk(FrameCall::FixedUpdate,
                             [](Component& c) { TARNHOLD_SAFE(c, "FixedUpdate", c.FixedUpdate()); });
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i]->OnFixedStep(m_time.fixedDeltaTime);
    RunRoutines(detail::WaitKind::FixedStep);
    m_time.inFixedStep = false;
}

void Engine::Step(float realDeltaSeconds) {
    if (m_inFrame) {
        Log::Error("Engine::Step called from inside a frame; ignored");
        return;
    }
    m_inFrame = true;
    // Negative, infinite and NaN times all become 0: the frame still runs, but no time passes.
    const float real = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = real;
    m_time.unscaledTime += real;
    // The cap comes before the scale: 0.5 real seconds with a maximum of 0.1 and scale 2 give 0.2.
    // Unscaled time still takes the full 0.5.
    m_time.deltaTime = std::min(real, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.gameTime += m_time.deltaTime;

    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i]->OnFrameStart();
    StartPass();

    // The fixed clock trails game time: steps run until it has caught up.
    m_time.fixedAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries about 0.01 over. The small
    // tolerance keeps rounding from putting a step off to the next frame.
    while (m_time.fixedAccumulator >= step - 1e-9) {
        m_time.fixedAccumulator -= step;
        FixedStep();
    }
    // The tolerance can leave the remainder just below zero.
    if (m_time.fixedAccumulator < 0.0) m_time.fixedAccumulator = 0.0;

    // The fixed steps may have created components, which need their Start before their first
    // Update.
    StartPass();
    m_lists[kListUpdate].Walk(FrameCall::Update, [](Component& c) { TARNHOLD_SAFE(c, "Update", c.Update()); });
    RunRoutines(detail::WaitKind::NextFrame);
    RunInvokes();
    RunDelayedDestroys();
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i]->OnUpdate(m_time.deltaTime);
    StartPass();
    m_lists[kListLate].Walk(FrameCall::LateUpdate,
                            [](Component& c) { TARNHOLD_SAFE(c, "LateUpdate", c.LateUpdate()); });
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i]->OnLateUpdate();
    m_scenes->ProcessAsync();
    EndOfFrame();
    // Comes after the freeing, so calls whose owner was destroyed this frame are dropped when the
    // handle fails to resolve.
    RunFrameEndCalls();
    // Still counts as inside the frame: a call put off from here is accepted but runs at the end
    // of the next frame.
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i]->OnFrameEnd();
    m_inFrame = false;
}

void Engine::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Engine::StepSeconds(float seconds, float deltaSeconds) {
    if (!(deltaSeconds > 0.0f)) return;
    // Rounds up, so 1 second at 0.3 takes 4 frames. The small subtraction keeps a quotient that
    // rounding put just above a whole number from costing an extra frame.
    const int frames = static_cast<int>(std::ceil(seconds / deltaSeconds - 1e-6f));
    StepFrames(frames, deltaSeconds);
}

void Engine::EndOfFrame() {
    std::erase_if(m_routines, [](const auto& e) { return e->finished; });
    // OnDestroy may destroy more; keep going until nothing is left.
    for (int round = 0; round < 64 && (!m_doomedObjects.empty() || !m_doomedComponents.empty()); ++round) {
        std::vector<Component*>& components = m_scratch.doomedComponents;
        components.swap(m_doomedComponents);
        for (Component* c : components) {
            DeactivateComponent(*c);
            // A component that never woke gets no OnDestroy.
            if (c->m_awoken) TARNHOLD_SAFE(*c, "OnDestroy", c->OnDestroy());
            m_table.Release(c->GetHandle());
            auto& list = c->GetGameObject().m_components;
            // This frees the component. It happens before the objects below are handled, so an
            // object doomed in the same round no longer lists it.
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
        }
        components.clear();

        std::vector<GameObject*>& roots = m_scratch.doomedRoots;
        roots.swap(m_doomedObjects);
        std::vector<GameObject*>& subtree = m_scratch.subtree;
        subtree.clear();
        for (GameObject* root : roots) {
            std::vector<GameObject*>& stack = m_scratch.walk;
            stack.assign(1, root);
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                subtree.push_back(o);
                for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetGameObject());
            }
        }
        // Every OnDisable of the round's objects comes before the first OnDestroy, so no component
        // is torn down while another is still enabled.
        for (GameObject* o : subtree)
            for (auto& c : o->m_components) DeactivateComponent(*c);
        for (GameObject* o : subtree)
            for (std::size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                if (c.m_awoken) {
                    // If a child and then its parent are destroyed in one frame, both are roots
                    // and the child appears twice in the subtree list. Clearing the flag gives it
                    // one OnDestroy.
                    c.m_awoken = false;
                    TARNHOLD_SAFE(c, "OnDestroy", c.OnDestroy());
                }
            }
        // A root leaves a parent that is not freed with it, even one destroyed during this round's
        // OnDestroy: that parent is freed in a later round and must not reach a freed child then.
        std::sort(subtree.begin(), subtree.end());
        // Removes those repeats before handles are released and memory is freed. The sorted order
        // also serves the binary search below.
        subtree.erase(std::unique(subtree.begin(), subtree.end()), subtree.end());
        for (GameObject* root : roots) {
            Transform* parent = root->GetTransform().GetParent();
            if (parent && !std::binary_search(subtree.begin(), subtree.end(), &parent->GetGameObject()))
                root->GetTransform().DetachFromParent();
        }
        for (GameObject* o : subtree) {
            for (auto& c : o->m_components) m_table.Release(c->GetHandle());
            m_table.Release(o->GetHandle());
        }
        FreeObjects(subtree);
        subtree.clear();
        roots.clear();
    }
}

// Accepts calls only during a frame; false tells the caller that nothing was queued.
bool Engine::CallAtFrameEnd(Component& owner, void (*call)(Component&)) {
    if (!m_inFrame || !call) return false;
    m_frameEndCalls.push_back({owner.GetHandle(), call});
    return true;
}

void Engine::RunFrameEndCalls() {
    // A call may put off another; it runs in this same pass.
    for (int round = 0; round < 64 && !m_frameEndCalls.empty(); ++round) {
        std::vector<FrameEndCall>& calls = m_scratch.frameEndCalls;
        // The two vectors change places and both keep their memory, so the room reserved in the
        // constructor goes on being used.
        calls.swap(m_frameEndCalls);
        for (const FrameEndCall& entry : calls)
            if (auto* owner = static_cast<Component*>(m_table.Resolve(entry.owner)))
                TARNHOLD_SAFE(*owner, "end-of-frame call", entry.call(*owner));
        calls.clear();
    }
}

void Engine::DestroyImmediateAll() {
    // Only living roots are listed, since marking and freeing both reach the children. The copy
    // keeps the loop independent of the cached view.
    for (GameObject* o : std::vector<GameObject*>(AllObjects()))
        if (o->IsAlive() && !o->GetTransform().GetParent()) {
            MarkDestroyed(*o);
            m_doomedObjects.push_back(o);
        }
    EndOfFrame();
    // Also frees objects that OnDestroy callbacks created in the meantime, without callbacks of
    // their own.
    m_objects.clear();
    m_objectHoles = 0;
    m_objectViewStale = true;
}

// ---------------------------------------------------------------- application events

void Engine::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    // A copy, because a callback may create objects and cause the cached view to be rebuilt.
    // Objects destroyed on the way fail the check below.
    const std::vector<GameObject*> objects = AllObjects();
    for (GameObject* o : objects) {
        if (!o->IsAlive() || !o->IsActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.IsAlive() && c.m_enabledCalled) fn(c);
        }
    }
}

void Engine::SetApplicationFocus(bool hasFocus) {
    // Set before the callbacks, so they already find the new state in the engine.
    m_hasFocus = hasFocus;
    ForEachActiveComponent([&](Component& c) { TARNHOLD_SAFE(c, "OnApplicationFocus", c.OnApplicationFocus(hasFocus)); });
}

void Engine::SetApplicationPause(bool paused) {
    ForEachActiveComponent([&](Component& c) { TARNHOLD_SAFE(c, "OnApplicationPause", c.OnApplicationPause(paused)); });
}

void Engine::Quit() {
    if (m_quitRequested) return;
    ForEachActiveComponent([](Component& c) { TARNHOLD_SAFE(c, "OnApplicationQuit", c.OnApplicationQuit()); });
    // Nothing is torn down here: the components are told first, then the request is recorded, and
    // later calls return at the top.
    m_quitRequested = true;
}

}  // namespace platform
