#pragma once
// A list of parameterless callbacks: what scenes bind to a panel's enabling, a tutorial step's
// start or a dispatcher's enable, and what components join while they are enabled.
//
//   panel.onPanelEnable.Add([&] { music.Play(); });          // set by the scene builder
//   QvCallbackList::Id id = list.Add([this] { Refresh(); });  // join...
//   list.Remove(id);                                         // ...and leave (or use QvSubscriptions)
//
// Invoke calls the callbacks in the order they were added. It walks the live list without copying
// it and allocates nothing, and a callback may add or remove callbacks while it runs: one added
// joins once the walk is over (the next Invoke calls it), one removed before its turn is skipped,
// and nobody is called twice. A callback that throws stops the walk and the exception goes to the caller of Invoke (the
// engine's callback guard logs it). Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quorvel::Core {

class QvCallbackList {
public:
    using Id = std::uint32_t;  ///< 0 is never handed out

    QvCallbackList() = default;
    /// A copy holds the same callbacks under the same ids; it is not in the middle of any walk.
    QvCallbackList(const QvCallbackList& other);
    QvCallbackList& operator=(const QvCallbackList& other);

    /// Appends a callback; an empty function is kept as a no-op entry. Returns the id that removes it.
    Id Add(std::function<void()> callback);
    /// False when no callback has that id (removed already, or never added).
    bool Remove(Id id);
    void Clear();

    void Invoke();

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

private:
    struct Entry {
        Id id;  // 0 once removed during a walk
        std::function<void()> callback;
    };
    void Compact();

    std::vector<Entry> _entries;
    // Added during a walk: appending to _entries could move the callback that is running.
    std::vector<Entry> _joining;
    std::size_t _count = 0;
    Id _nextId = 1;
    int _walking = 0;     // nested Invokes in progress
    bool _dirty = false;  // entries were removed during a walk and still take up their place
};

}  // namespace Quorvel::Core
