#include "framework/events/QvEventManager.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

namespace Quorvel::Events {

std::unordered_map<std::type_index, std::shared_ptr<QvEventManager::ListenerList>>& QvEventManager::Registry() {
    // Never destroyed: listeners with static storage may still unsubscribe while the process ends.
    static auto* registry = new std::unordered_map<std::type_index, std::shared_ptr<ListenerList>>();
    return *registry;
}

std::shared_ptr<QvEventManager::ListenerList> QvEventManager::Find(std::type_index type) {
    auto& registry = Registry();
    auto it = registry.find(type);
    return it == registry.end() ? nullptr : it->second;
}

bool QvEventManager::SubscriptionExists(std::type_index type, const IQvEventListenerBase* receiver) {
    auto& registry = Registry();
    auto it = registry.find(type);
    if (it == registry.end()) return false;
    for (const Entry& entry : it->second->entries)
        if (entry.listener == receiver) return true;
    return false;
}

bool QvEventManager::HasListenerList(std::type_index type) { return Registry().contains(type); }

std::size_t QvEventManager::ListenerCount(std::type_index type) {
    auto list = Find(type);
    return list ? list->entries.size() : 0;
}

void QvEventManager::Add(const std::type_info& type, IQvEventListenerBase* listener, void* typed) {
    if (!listener) {
        platform::Log::Error("QvEventManager: a null listener cannot subscribe to {}", platform::DemangledName(type));
        return;
    }
    auto& slot = Registry()[std::type_index(type)];
    if (!slot) {
        slot = std::make_shared<ListenerList>();
        slot->type = &type;
    }
    if (SubscriptionExists(type, listener)) return;
    slot->entries.push_back({listener, typed});
    ++listener->_subscriptions;
}

void QvEventManager::EraseAt(ListenerList& list, std::size_t index) {
    IQvEventListenerBase* listener = list.entries[index].listener;
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
    --listener->_subscriptions;
    // Entries behind the removed one moved up a place; a walk that is past it follows them, so the
    // entry it is calling now keeps its place and nobody below is skipped or called twice.
    for (Walk* walk = list.walks; walk; walk = walk->outer)
        if (index < walk->position) --walk->position;
}

void QvEventManager::Remove(std::type_index type, const IQvEventListenerBase* listener) {
    auto& registry = Registry();
    auto it = registry.find(type);
    if (it == registry.end()) return;
    ListenerList& list = *it->second;
    for (std::size_t i = list.entries.size(); i > 0; --i) {
        if (list.entries[i - 1].listener != listener) continue;
        EraseAt(list, i - 1);
        // A delivery still walking this list holds its own reference to it.
        if (list.entries.empty()) registry.erase(it);
        return;
    }
}

void QvEventManager::RemoveEverywhere(IQvEventListenerBase* listener) {
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end() && listener->_subscriptions > 0;) {
        ListenerList& list = *it->second;
        for (std::size_t i = list.entries.size(); i > 0; --i) {
            if (list.entries[i - 1].listener != listener) continue;
            platform::Log::Warning("QvEventManager: a listener of {} was destroyed while subscribed; it is removed",
                                   platform::DemangledName(*list.type));
            EraseAt(list, i - 1);
            break;
        }
        it = list.entries.empty() ? registry.erase(it) : std::next(it);
    }
}

IQvEventListenerBase::~IQvEventListenerBase() {
    if (_subscriptions > 0) QvEventManager::RemoveEverywhere(this);
}

}  // namespace Quorvel::Events
