#pragma once
// Notification<Args...>: a multicast list of handlers, the building block of the gameplay hub
// (GameplayEvents) and of the class-level events of GameManager.
//
//   hub.OnBattleComplete += {this, &Tower::StopSpawningAgents};      // in OnEnable
//   hub.OnBattleComplete -= {this, &Tower::StopSpawningAgents};      // in OnDisable
//   hub.OnBattleComplete.Invoke();
//
// A handler is identified by its object and its operation: a member function, or a name given with
// a callable. The rules every subscriber relies on:
//   - handlers run in the order they subscribed, synchronously, inside Invoke;
//   - subscribing the same handler twice makes it run twice per raise;
//   - unsubscribing removes the most recent subscription of that handler; unsubscribing a handler
//     that is not subscribed changes nothing;
//   - the raise works on the list as it was when the raise began: a handler subscribed during a
//     raise first runs at the next one, and one unsubscribed during a raise still runs in this one.
//
// The list holds plain pointers to the subscribers and never keeps them alive. Components subscribe
// when enabled and unsubscribe when disabled; the engine delivers OnDisable before it frees an
// object, so a component that follows that rule is never called after it is gone.
//
// Main thread only.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarnhold {

template <class... Args>
class Notification {
    struct Named {
        std::string name;
        std::function<void(Args...)> body;
    };

public:
    /// What subscribes: an object with a member function, or an object with a named callable.
    /// A member handler is held by value, so subscribing and unsubscribing one (every unit that
    /// spawns or dies in a battle does) allocates nothing but the list's own growth.
    class Handler {
    public:
        template <class T, class C>
            requires std::is_base_of_v<C, T>
        Handler(T* object, void (C::*operation)(Args...)) : m_object(static_cast<C*>(object)) {
            using Operation = void (C::*)(Args...);
            static_assert(sizeof(Operation) <= sizeof(m_operation) && std::is_trivially_copyable_v<Operation>);
            std::memcpy(m_operation, &operation, sizeof(Operation));
            m_call = [](const Handler& h, Args... args) {
                (static_cast<C*>(const_cast<void*>(h.m_object))->*h.template OperationAs<Operation>())(args...);
            };
            // One function per class and operation type: handlers of other types never match.
            m_sameOperation = [](const Handler& a, const Handler& b) {
                return a.template OperationAs<Operation>() == b.template OperationAs<Operation>();
            };
        }
        /// A handler identified by (object, name) whose body is the given callable.
        Handler(const void* object, std::string operation, std::function<void(Args...)> body)
            : m_object(object), m_named(std::make_shared<const Named>(Named{std::move(operation), std::move(body)})) {
            m_call = [](const Handler& h, Args... args) {
                if (h.m_named->body) h.m_named->body(args...);
            };
            m_sameOperation = [](const Handler& a, const Handler& b) { return a.m_named->name == b.m_named->name; };
        }

        friend bool operator==(const Handler& a, const Handler& b) {
            return a.m_object == b.m_object && a.m_sameOperation == b.m_sameOperation && a.m_sameOperation(a, b);
        }

    private:
        friend class Notification;
        template <class Operation>
        Operation OperationAs() const {
            Operation operation;
            std::memcpy(&operation, m_operation, sizeof(Operation));
            return operation;
        }

        const void* m_object;
        void (*m_call)(const Handler&, Args...) = nullptr;
        bool (*m_sameOperation)(const Handler&, const Handler&) = nullptr;
        // A member function pointer: two words in the ABIs we build for.
        alignas(void*) unsigned char m_operation[2 * sizeof(void*)] = {};
        std::shared_ptr<const Named> m_named;
    };

    Notification() = default;
    // A copied list would call the same subscribers from two places without them knowing.
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Subscribe(const Handler& handler) { m_handlers.push_back(handler); }
    /// Removes the most recent subscription of the handler; false when it was not subscribed.
    bool Unsubscribe(const Handler& handler) {
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
            if (*it == handler) {
                m_handlers.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Notification& operator+=(const Handler& handler) {
        Subscribe(handler);
        return *this;
    }
    Notification& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    /// Calls every handler in subscription order; with none, does nothing.
    void Invoke(Args... args) const {
        if (m_handlers.empty()) return;
        // The snapshot keeps the raise stable while handlers subscribe or unsubscribe.
        const std::vector<Handler> snapshot = m_handlers;
        for (const Handler& handler : snapshot) handler.m_call(handler, args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of subscriptions (a handler subscribed twice counts twice).
    std::size_t Count() const { return m_handlers.size(); }
    bool Empty() const { return m_handlers.empty(); }
    /// Subscriptions of this handler.
    std::size_t CountOf(const Handler& handler) const {
        std::size_t n = 0;
        for (const Handler& subscribed : m_handlers) n += subscribed == handler ? 1 : 0;
        return n;
    }
    /// Room for `subscriptions` in all: subscribing up to that many allocates nothing.
    void Reserve(std::size_t subscriptions) { m_handlers.reserve(subscriptions); }
    /// Subscriptions that fit without growing.
    std::size_t Capacity() const { return m_handlers.capacity(); }
    /// Drops every subscription.
    void Clear() { m_handlers.clear(); }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace tarnhold
