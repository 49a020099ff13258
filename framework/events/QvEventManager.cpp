#include "framework/events/QvEventManager.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <unordered_map>

namespace Quorvel::Events {

struct QvEventManager::Registry {
    std::unordered_map<std::type_index, std::size_t> slots;  // only for lookups by runtime type
    std::vector<const std::type_info*> types;                // by slot
    std::vector<std::shared_ptr<ListenerList>> lists;        // by slot; empty = no list
};

QvEventManager::Registry& QvEventManager::GetRegistry() {
    // Never destroyed: listeners with static storage may still unsubscribe while the process ends.
    static auto* registry = new Registry();
    return *registry;
}

std::size_t QvEventManager::SlotOf(const std::type_info& type) {
    Registry& registry = GetRegistry();
    auto [it, added] = registry.slots.try_emplace(std::type_index(type), registry.lists.size());
    if (added) {
        registry.types.push_back(&type);
        registry.lists.emplace_back();
    }
    return it->second;
}

std::shared_ptr<QvEventManager::ListenerList> QvEventManager::Find(std::size_t slot) {
    return GetRegistry().lists[slot];
}

bool QvEventManager::Contains(const ListenerList& list, const IQvEventListenerBase* receiver) {
    for (const Entry& entry : list.entries)
        if (entry.listener == receiver) return true;
    return false;
}

bool QvEventManager::SubscriptionExists(std::type_index type, const IQvEventListenerBase* receiver) {
    Registry& registry = GetRegistry();
    auto it = registry.slots.find(type);
    if (it == registry.slots.end()) return false;
    const auto& list = registry.lists[it->second];
    return list && Contains(*list, receiver);
}

bool QvEventManager::HasListenerList(std::type_index type) { return ListenerCount(type) > 0; }

std::size_t QvEventManager::ListenerCount(std::type_index type) {
    Registry& registry = GetRegistry();
    auto it = registry.slots.find(type);
    if (it == registry.slots.end()) return 0;
    const auto& list = registry.lists[it->second];
    return list ? list->entries.size() : 0;
}

void QvEventManager::Add(std::size_t slot, IQvEventListenerBase* listener, void* typed) {
    Registry& registry = GetRegistry();
    if (!listener) {
        platform::Log::Error("QvEventManager: a null listener cannot subscribe to {}",
                             platform::DemangledName(*registry.types[slot]));
        return;
    }
    auto& list = registry.lists[slot];
    if (!list) list = std::make_shared<ListenerList>();
    if (Contains(*list, listener)) return;
    // Looked up once here rather than with every record delivered.
    list->entries.push_back({listener, typed, dynamic_cast<const platform::Object*>(listener)});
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

void QvEventManager::Remove(std::size_t slot, const IQvEventListenerBase* listener) {
    auto& list = GetRegistry().lists[slot];
    if (!list) return;
    for (std::size_t i = list->entries.size(); i > 0; --i) {
        if (list->entries[i - 1].listener != listener) continue;
        EraseAt(*list, i - 1);
        // A delivery still walking this list holds its own reference to it.
        if (list->entries.empty()) list.reset();
        return;
    }
}

void QvEventManager::RemoveEverywhere(IQvEventListenerBase* listener) {
    Registry& registry = GetRegistry();
    for (std::size_t slot = 0; slot < registry.lists.size() && listener->_subscriptions > 0; ++slot) {
        auto& list = registry.lists[slot];
        if (!list) continue;
        for (std::size_t i = list->entries.size(); i > 0; --i) {
            if (list->entries[i - 1].listener != listener) continue;
            platform::Log::Warning("QvEventManager: a listener of {} was destroyed while subscribed; it is removed",
                                   platform::DemangledName(*registry.types[slot]));
            EraseAt(*list, i - 1);
            break;
        }
        if (list->entries.empty()) list.reset();
    }
}

IQvEventListenerBase::~IQvEventListenerBase() {
    if (_subscriptions > 0) QvEventManager::RemoveEverywhere(this);
}

}  // namespace Quorvel::Events
