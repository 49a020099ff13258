#pragma once
// A list of callbacks that take arguments: a health's onHealthChange(ratio), a drag's
// OnUpdate(object, position). The same rules as QvCallbackList: Invoke calls in the order added,
// walks the live list without copying it, a callback added during a walk joins after it, one
// removed before its turn is skipped. Main thread only.
//
//   health.onHealthChange.Add([&](float ratio) { bar.SetFillAmount(ratio); });

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quorvel::Core {

template <class... Args>
class QvCallbackListOf {
public:
    using Id = std::uint32_t;  ///< 0 is never handed out
    using Callback = std::function<void(Args...)>;

    Id Add(Callback callback) {
        const Id id = _nextId++;
        (_walking > 0 ? _joining : _entries).push_back({id, std::move(callback)});
        ++_count;
        return id;
    }
    bool Remove(Id id) {
        if (id == 0) return false;
        const auto matches = [id](const Entry& e) { return e.id == id; };
        if (auto it = std::find_if(_joining.begin(), _joining.end(), matches); it != _joining.end()) {
            _joining.erase(it);
            --_count;
            return true;
        }
        auto it = std::find_if(_entries.begin(), _entries.end(), matches);
        if (it == _entries.end()) return false;
        --_count;
        if (_walking > 0) {  // the running callback may be this one: give up the id only
            it->id = 0;
            _dirty = true;
        } else {
            _entries.erase(it);
        }
        return true;
    }
    void Clear() {
        for (Entry& e : _entries) e.id = 0;
        _joining.clear();
        _count = 0;
        if (_walking > 0) _dirty = true;
        else _entries.clear();
    }

    void Invoke(Args... args) {
        struct WalkScope {
            QvCallbackListOf& list;
            explicit WalkScope(QvCallbackListOf& l) : list(l) { ++list._walking; }
            ~WalkScope() {
                if (--list._walking == 0) list.Compact();
            }
        } scope(*this);
        const std::size_t end = _entries.size();
        for (std::size_t i = 0; i < end; ++i) {
            Entry& entry = _entries[i];
            if (entry.id != 0 && entry.callback) entry.callback(args...);
        }
    }

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    void Compact() {
        if (_dirty) std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
        for (Entry& e : _joining) _entries.push_back(std::move(e));
        _joining.clear();
        _dirty = false;
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _joining;
    std::size_t _count = 0;
    Id _nextId = 1;
    int _walking = 0;
    bool _dirty = false;
};

}  // namespace Quorvel::Core
