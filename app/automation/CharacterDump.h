#pragma once
// The characters' part of the state dump:
//   "characters"       per definition, in order: {"Id", "Cost", "AdCountToUnlock", "IsLocked",
//                      "IsSelected", "addons": [{"kind", "Id", "Cost", "AdCountToUnlock", "IsLocked",
//                      "IsSelected"}]}; "kind" is the kind's name ("Hat")
//   "loadedCharacter", "loadedAddon"   the ids the selection screen shows, or null
//   "worn"             {"<Kind>": id or null} of the commander standing in the scene ("Commander"),
//                      null when there is none

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace tarnhold::app {

/// Adds the members above to `state`. Reading them creates nothing: without a character manager
/// "characters" is empty and the loaded ids are null.
void DumpCharacters(const platform::Engine& engine, nlohmann::ordered_json& state);

}  // namespace tarnhold::app
