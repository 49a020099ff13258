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
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarnhold {

template <class... Args>
class Notification {
    class Binding {
    public:
        explicit Binding(const void* object) : object(object) {}
        virtual ~Binding() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool SameOperation(const Binding& other) const = 0;
        bool SameHandler(const Binding& other) const { return object == other.object && SameOperation(other); }
        const void* object;
    };

    template <class T, class Operation>
    class MemberBinding final : public Binding {
    public:
        MemberBinding(T* target, Operation operation) : Binding(target), m_target(target), m_operation(operation) {}
        void Call(Args... args) const override { (m_target->*m_operation)(args...); }
        bool SameOperation(const Binding& other) const override {
            // Member pointers of different classes or signatures never name the same operation.
            const auto* same = dynamic_cast<const MemberBinding*>(&other);
            return same && same->m_operation == m_operation;
        }

    private:
        T* m_target;
        Operation m_operation;
    };

    class NamedBinding final : public Binding {
    public:
        NamedBinding(const void* object, std::string name, std::function<void(Args...)> body)
            : Binding(object), m_name(std::move(name)), m_body(std::move(body)) {}
        void Call(Args... args) const override {
            if (m_body) m_body(args...);
        }
        bool SameOperation(const Binding& other) const override {
            const auto* same = dynamic_cast<const NamedBinding*>(&other);
            return same && same->m_name == m_name;
        }

    private:
        std::string m_name;
        std::function<void(Args...)> m_body;
    };

public:
    /// One handler: an object and one of its operations. Cheap to copy.
    class Handler {
    public:
        /// A member function of `object` (also one it inherits); `object` must stay valid while
        /// subscribed.
        template <class T, class C>
            requires std::is_base_of_v<C, T>
        Handler(T* object, void (C::*operation)(Args...))
            : m_binding(std::make_shared<MemberBinding<C, void (C::*)(Args...)>>(static_cast<C*>(object), operation)) {}
        /// A callable named `operation` on behalf of `object` (which may be any address that
        /// stands for the subscriber); (object, operation) is the identity used to unsubscribe.
        Handler(const void* object, std::string operation, std::function<void(Args...)> body)
            : m_binding(std::make_shared<NamedBinding>(object, std::move(operation), std::move(body))) {}

        friend bool operator==(const Handler& a, const Handler& b) { return a.m_binding->SameHandler(*b.m_binding); }

    private:
        friend class Notification;
        std::shared_ptr<const Binding> m_binding;
    };

    Notification() = default;
    // A copied list would call the same subscribers from two places without them knowing.
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Subscribe(const Handler& handler) { m_handlers.push_back(handler.m_binding); }
    /// Removes the most recent subscription of the handler; false when it was not subscribed.
    bool Unsubscribe(const Handler& handler) {
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
            if ((*it)->SameHandler(*handler.m_binding)) {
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
        const std::vector<std::shared_ptr<const Binding>> snapshot = m_handlers;
        for (const auto& binding : snapshot) binding->Call(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of subscriptions (a handler subscribed twice counts twice).
    std::size_t Count() const { return m_handlers.size(); }
    bool Empty() const { return m_handlers.empty(); }
    /// Subscriptions of this handler.
    std::size_t CountOf(const Handler& handler) const {
        std::size_t n = 0;
        for (const auto& binding : m_handlers) n += binding->SameHandler(*handler.m_binding) ? 1 : 0;
        return n;
    }
    /// Drops every subscription.
    void Clear() { m_handlers.clear(); }

private:
    std::vector<std::shared_ptr<const Binding>> m_handlers;
};

}  // namespace tarnhold
