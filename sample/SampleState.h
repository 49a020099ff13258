#pragma once
// What the sample adds to the automation's state dump besides the framework's figures, the scene
// and its controls and panels: a part of the sample with state worth seeing (the level's play:
// its targets) names a key once and says how to read its value from the live engine.
//
//   SetStateWriter("targets", [](platform::Engine& engine) { return SampleStateJson::array(); });
//
// Writers read, never change, the game. Setting a key again replaces its writer, so registering
// at every engine start is fine. Main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace platform {
class Engine;
}  // namespace platform

namespace tarnhold::sample {

using SampleStateJson = nlohmann::ordered_json;
using StateWriter = std::function<SampleStateJson(platform::Engine&)>;

/// The writer of `key` for the rest of the process (an empty writer removes the key).
void SetStateWriter(const std::string& key, StateWriter writer);
/// Adds every writer's key to `state`, in the order the keys were first set.
void WriteSampleState(platform::Engine& engine, SampleStateJson& state);

}  // namespace tarnhold::sample
