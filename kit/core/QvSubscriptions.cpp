#include "kit/core/QvSubscriptions.h"

namespace Quorvel::Core {

void QvSubscriptions::Connect(platform::Button& button, std::function<void()> onClick) {
    const platform::Button::ListenerId id = button.AddListener(std::move(onClick));
    _entries.push_back({&LeaveButton, nullptr, button.GetHandle(), id});
}

void QvSubscriptions::Connect(QvCallbackList& list, std::function<void()> callback) {
    const QvCallbackList::Id id = list.Add(std::move(callback));
    _entries.push_back({&LeaveList, &list, {}, id});
}

void QvSubscriptions::Clear() {
    // Leaving may disable other components whose lists are cleared in turn, never this one again
    // (it is being cleared), so entries are taken off the end one at a time.
    while (!_entries.empty()) {
        const Entry entry = _entries.back();
        _entries.pop_back();
        entry.leave(entry);
    }
}

void QvSubscriptions::LeaveButton(const Entry& entry) {
    platform::ObjectTable* table = platform::ObjectTable::Current();
    platform::Object* object = table ? table->Resolve(entry.owner) : nullptr;
    if (auto* button = dynamic_cast<platform::Button*>(object)) button->RemoveListener(entry.id);
}

void QvSubscriptions::LeaveList(const Entry& entry) { static_cast<QvCallbackList*>(entry.target)->Remove(entry.id); }

}  // namespace Quorvel::Core
