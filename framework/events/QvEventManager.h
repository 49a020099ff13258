#pragma once
// The framework's process-wide event bus, keyed by the type of an event record.
//
//   struct Hud : platform::Component, IQvEventListener<QvPointsEvent> {
//       void OnEnable() override { QvEventStartListening<QvPointsEvent>(this); }
//       void OnDisable() override { QvEventStopListening<QvPointsEvent>(this); }
//       void OnQvEvent(QvPointsEvent e) override { ... e.Points ... }
//   };
//   QvPointsEvent::UpdatePoints(120);   // every Hud enabled now gets a copy
//
// Delivery order: the listener that subscribed last is called first. The walk goes over the live
// list (no copy is made, nothing is allocated), so during a delivery:
//   - a listener may unsubscribe itself; everybody else is still called once;
//   - a listener that subscribes is not called by this delivery, only by the next;
//   - a listener may unsubscribe others: those not yet called are skipped, and nobody is called
//     twice (the walk's position follows the entries as they move up);
//   - a delivery may trigger further deliveries, of the same record type or others;
//   - a listener that is an engine object (a component) is called no more from the moment it is
//     destroyed, by this delivery or any other, although it leaves the list only with its
//     OnDisable at the frame's end: a level whose scene is being replaced must not answer the
//     next level's presses in between.
// The bus catches nothing: an exception thrown by a listener goes back to the code that triggered,
// and the listeners not yet called miss that record.
//
// Lists live from first use to the end of the process and never notice scene changes; listeners
// keep themselves off the bus by unsubscribing when they are disabled. Main thread only.

#include "framework/events/IQvEventListener.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Quorvel::Events {

class QvEventManager {
public:
    QvEventManager() = delete;

    /// Subscribes the listener to records of type T; subscribing twice leaves one entry.
    /// A null listener is refused with a log line.
    template <class T>
    static void AddListener(IQvEventListener<T>* listener) {
        Add(TypeSlot<T>(), listener, static_cast<void*>(listener));
    }
    /// Unsubscribes the listener from T. Not subscribed, or no list for T: nothing happens.
    /// The type's list is dropped when its last listener leaves.
    template <class T>
    static void RemoveListener(IQvEventListener<T>* listener) {
        Remove(TypeSlot<T>(), listener);
    }

    /// True when the list of `type` holds this very object.
    static bool SubscriptionExists(std::type_index type, const IQvEventListenerBase* receiver);
    template <class T>
    static bool SubscriptionExists(const IQvEventListenerBase* receiver) {
        std::shared_ptr<ListenerList> list = Find(TypeSlot<T>());
        return list && Contains(*list, receiver);
    }

    /// Delivers a copy of `e` to every listener of T, the last subscriber first.
    template <class T>
    static void TriggerEvent(T e);

    /// Whether a list exists for `type` (it does from the first subscription until the last
    /// listener leaves), and how many listeners it holds (0 without a list).
    static bool HasListenerList(std::type_index type);
    static std::size_t ListenerCount(std::type_index type);

private:
    struct Entry {
        IQvEventListenerBase* listener;  // identity
        void* typed;                     // the same object as IQvEventListener<T>*
        const platform::Object* object;  // the same object when it is an engine object, else null
    };
    // One delivery in progress over a list; deliveries nest, so they form a chain.
    struct Walk {
        std::size_t position;  // index of the entry being called
        Walk* outer;
    };
    struct ListenerList {
        std::vector<Entry> entries;
        Walk* walks = nullptr;
    };
    class WalkScope {
    public:
        WalkScope(ListenerList& list, Walk& walk) : _list(list), _walk(walk) { _list.walks = &_walk; }
        ~WalkScope() { _list.walks = _walk.outer; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        ListenerList& _list;
        Walk& _walk;
    };

    // Every record type gets a slot the first time it is used; its list lives in that slot.
    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = SlotOf(typeid(T));
        return slot;
    }
    static std::size_t SlotOf(const std::type_info& type);
    static void Add(std::size_t slot, IQvEventListenerBase* listener, void* typed);
    static void Remove(std::size_t slot, const IQvEventListenerBase* listener);
    // Shared so that a delivery keeps its list alive when the last listener leaves mid-walk.
    static std::shared_ptr<ListenerList> Find(std::size_t slot);
    static bool Contains(const ListenerList& list, const IQvEventListenerBase* receiver);
    static void EraseAt(ListenerList& list, std::size_t index);
    struct Registry;
    static Registry& GetRegistry();
    friend class IQvEventListenerBase;
    static void RemoveEverywhere(IQvEventListenerBase* listener);
};

template <class T>
void QvEventManager::TriggerEvent(T e) {
    std::shared_ptr<ListenerList> list = Find(TypeSlot<T>());
    if (!list) return;
    Walk walk{list->entries.size(), list->walks};
    WalkScope scope(*list, walk);
    while (walk.position > 0) {
        --walk.position;
        const Entry& entry = list->entries[walk.position];
        if (entry.object && !entry.object->IsAlive()) continue;
        static_cast<IQvEventListener<T>*>(entry.typed)->OnQvEvent(e);
    }
}

/// The subscription helpers every listener uses from its OnEnable and OnDisable.
class RegisterEvent {
public:
    RegisterEvent() = delete;
    template <class T>
    static void QvEventStartListening(IQvEventListener<T>* caller) { QvEventManager::AddListener<T>(caller); }
    template <class T>
    static void QvEventStopListening(IQvEventListener<T>* caller) { QvEventManager::RemoveListener<T>(caller); }
};

template <class T>
void QvEventStartListening(IQvEventListener<T>* caller) { RegisterEvent::QvEventStartListening<T>(caller); }
template <class T>
void QvEventStopListening(IQvEventListener<T>* caller) { RegisterEvent::QvEventStopListening<T>(caller); }

}  // namespace Quorvel::Events
