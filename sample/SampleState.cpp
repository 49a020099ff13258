/*
 * Keeps one process-wide list of keys and writers, which SetStateWriter edits and WriteSampleState
 * runs through in order.
 */
#include "sample/SampleState.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnhold::sample {

namespace {
struct Entry {
    std::string key;
    StateWriter writer;
};
std::vector<Entry>& Writers() {
    static std::vector<Entry> writers;
    return writers;
}
}  // namespace

void SetStateWriter(const std::string& key, StateWriter writer) {
    std::vector<Entry>& writers = Writers();
    auto found = std::find_if(writers.begin(), writers.end(), [&key](const Entry& e) { return e.key == key; });
    if (!writer) {
        if (found != writers.end()) writers.erase(found);
    } else if (found != writers.end()) {
        // Replaced in place, so the key keeps its position; a key removed and set again goes to
        // the end.
        found->writer = std::move(writer);
    } else {
        writers.push_back({key, std::move(writer)});
    }
}

// A writer must not call SetStateWriter, as changing the vector would invalidate this loop.
void WriteSampleState(platform::Engine& engine, SampleStateJson& state) {
    for (const Entry& entry : Writers()) state[entry.key] = entry.writer(engine);
}

}  // namespace tarnhold::sample
