#include "kit/core/QvCallbackList.h"

#include <algorithm>

namespace Quorvel::Core {

QvCallbackList::QvCallbackList(const QvCallbackList& other) : _nextId(other._nextId) {
    for (const auto* list : {&other._entries, &other._joining})
        for (const Entry& e : *list)
            if (e.id != 0) _entries.push_back(e);
    _count = _entries.size();
}

QvCallbackList& QvCallbackList::operator=(const QvCallbackList& other) {
    if (this == &other) return *this;
    QvCallbackList copy(other);
    Clear();
    for (Entry& e : copy._entries) (_walking > 0 ? _joining : _entries).push_back(std::move(e));
    _count = copy._count;
    _nextId = std::max(_nextId, copy._nextId);
    return *this;
}

QvCallbackList::Id QvCallbackList::Add(std::function<void()> callback) {
    const Id id = _nextId++;
    (_walking > 0 ? _joining : _entries).push_back({id, std::move(callback)});
    ++_count;
    return id;
}

bool QvCallbackList::Remove(Id id) {
    if (id == 0) return false;
    const auto matches = [id](const Entry& e) { return e.id == id; };
    if (auto joining = std::find_if(_joining.begin(), _joining.end(), matches); joining != _joining.end()) {
        _joining.erase(joining);
        --_count;
        return true;
    }
    auto it = std::find_if(_entries.begin(), _entries.end(), matches);
    if (it == _entries.end()) return false;
    --_count;
    // A callback may be running right now (even the one removed): during a walk the entry only
    // gives up its id, and the list is squeezed once the outermost walk is over.
    if (_walking > 0) {
        it->id = 0;
        _dirty = true;
    } else {
        _entries.erase(it);
    }
    return true;
}

void QvCallbackList::Clear() {
    _count = 0;
    _joining.clear();
    if (_walking > 0) {
        for (Entry& e : _entries) e.id = 0;
        _dirty = true;
    } else {
        _entries.clear();
    }
}

void QvCallbackList::Compact() {
    if (_dirty) std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    for (Entry& e : _joining) _entries.push_back(std::move(e));
    _joining.clear();
    _dirty = false;
}

void QvCallbackList::Invoke() {
    struct WalkScope {
        QvCallbackList& list;
        explicit WalkScope(QvCallbackList& l) : list(l) { ++list._walking; }
        ~WalkScope() {
            if (--list._walking == 0 && (list._dirty || !list._joining.empty())) list.Compact();
        }
    } scope(*this);
    // Callbacks added during the walk sit behind `end`; entries never move while a walk is on.
    const std::size_t end = _entries.size();
    for (std::size_t i = 0; i < end; ++i) {
        Entry& entry = _entries[i];
        if (entry.id != 0 && entry.callback) entry.callback();
    }
}

}  // namespace Quorvel::Core
