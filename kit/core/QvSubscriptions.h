#pragma once
// The one way the kit's components join things while they are enabled: event-bus record types,
// the click of an interface button, and callback lists. Every join goes into the component's own
// subscription list, and one Clear leaves them all, so OnDisable is a single line and a forgotten
// unsubscribe cannot exist:
//
//   void OnEnable() override {
//       _connections.Listen<QvUIButtonEvent>(this);
//       _connections.Connect(*button, [this] { Execute(); });
//       _connections.Connect(_onNextButtonPressed, [this] { NextButtonPressed(); });
//   }
//   void OnDisable() override { _connections.Clear(); }
//
// The list also leaves everything when it is destroyed. What it joined must outlive the entry or
// be an engine object: a button is held by handle (a destroyed button is simply skipped), a
// callback list by address (the component's own lists, or static ones). Clearing keeps the
// list's storage, so a component that is enabled again allocates nothing for its entries.
// Main thread only.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvEventManager.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvCallbackListOf.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Quorvel::Core {

class QvSubscriptions {
public:
    QvSubscriptions() = default;
    QvSubscriptions(const QvSubscriptions&) = delete;
    QvSubscriptions& operator=(const QvSubscriptions&) = delete;
    ~QvSubscriptions() { Clear(); }

    /// Subscribes the listener to records of type T on the bus (QvEventStartListening).
    template <class T>
    void Listen(Events::IQvEventListener<T>* listener) {
        Events::QvEventStartListening<T>(listener);
        _entries.push_back({&StopListening<T>, listener, {}, 0});
    }
    /// Adds `onClick` to the button's click listeners.
    void Connect(platform::Button& button, std::function<void()> onClick);
    /// Adds `callback` to the list.
    void Connect(QvCallbackList& list, std::function<void()> callback);
    /// Adds `callback` to a list whose callbacks take arguments.
    template <class... Args>
    void Connect(QvCallbackListOf<Args...>& list, typename QvCallbackListOf<Args...>::Callback callback) {
        const auto id = list.Add(std::move(callback));
        _entries.push_back({&LeaveListOf<Args...>, &list, {}, id});
    }

    /// Leaves everything joined, the last join first.
    void Clear();

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        void (*leave)(const Entry&);
        void* target;            // the listener or the callback list
        platform::Handle owner;  // the button
        std::uint32_t id;        // the button's or the list's id of the callback
    };
    template <class T>
    static void StopListening(const Entry& entry) {
        Events::QvEventStopListening<T>(static_cast<Events::IQvEventListener<T>*>(entry.target));
    }
    template <class... Args>
    static void LeaveListOf(const Entry& entry) {
        static_cast<QvCallbackListOf<Args...>*>(entry.target)->Remove(entry.id);
    }
    static void LeaveButton(const Entry& entry);
    static void LeaveList(const Entry& entry);

    std::vector<Entry> _entries;
};

}  // namespace Quorvel::Core
