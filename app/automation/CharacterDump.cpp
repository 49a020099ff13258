/*
 * Writes the character definitions, the loaded selection and what the commander wears into the
 * state dump as JSON. It takes the first two from the character manager and the last from the
 * scene object named "Commander", so either part can be missing without affecting the other.
 */
#include "app/automation/CharacterDump.h"

#include "app/automation/StateDump.h"
#include "characters/appearance/QvCharacterAddonsManager.h"
#include "characters/manager/QvCharacterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tarnhold::app {

using namespace Quorvel::Characters;

// Sets its four members on every call, replacing earlier values, so a reader can count on the keys
// being there.
void DumpCharacters(const platform::Engine& engine, Json& state) {
    // Asking Instance() would create a manager; the dump only looks.
    const QvCharacterManager* manager = engine.FindObjectOfType<QvCharacterManager>();
    // Made an array at once, so that without a manager the dump shows an empty list and not null.
    Json characters = Json::array();
    if (manager) {
        for (const QvCharacterDataSo* character : manager->charactersData) {
            const QvCharacterData& data = character->CharacterData;
            // Built before its character's entry, which takes it over by move.
            Json addons = Json::array();
            for (const QvCharacterAddonSo* addon : data.CharacterAddons) {
                if (!addon) continue;
                // Each inner pair starts with a string, which is how the JSON library knows to
                // build an object and not a nested array.
                addons.push_back({{"kind", AddonKindName(addon->AddonType())},
                                  {"Id", addon->Id()},
                                  {"Cost", addon->Cost()},
                                  {"AdCountToUnlock", addon->AdCountToUnlock()},
                                  {"IsLocked", addon->IsLocked()},
                                  {"IsSelected", addon->IsSelected()}});
            }
            characters.push_back({{"Id", data.Id},
                                  {"Cost", data.Cost},
                                  {"AdCountToUnlock", data.AdCountToUnlock},
                                  {"IsLocked", data.IsLocked},
                                  {"IsSelected", data.IsSelected},
                                  {"addons", std::move(addons)}});
        }
    }
    state["characters"] = std::move(characters);
    // A missing manager and a manager with nothing loaded both end up as null below.
    const QvCharacterDataSo* loaded = manager ? manager->LoadedCharacterData : nullptr;
    const QvCharacterAddonSo* loadedAddon = manager ? manager->LoadedCharacterAddon() : nullptr;
    state["loadedCharacter"] = loaded ? Json(loaded->CharacterData.Id) : Json(nullptr);
    state["loadedAddon"] = loadedAddon ? Json(loadedAddon->Id()) : Json(nullptr);

    // Stays null when there is no commander or it has no add-ons manager. Otherwise it becomes an
    // object with a key for each kind in kAllAddonKinds, so a bare commander gives {"Hat": null,
    // ...} and can be told from a missing one.
    Json worn = nullptr;
    platform::GameObject* commander = FindNamedObject(engine, "Commander");
    if (auto* dressing = commander ? commander->GetComponent<QvCharacterAddonsManager>() : nullptr) {
        worn = Json::object();
        for (QvCharacterAddonsType kind : kAllAddonKinds) {
            const QvCharacterAddonSo* addon = dressing->Worn(kind);
            worn[AddonKindName(kind)] = addon ? Json(addon->Id()) : Json(nullptr);
        }
    }
    state["worn"] = std::move(worn);
}

}  // namespace tarnhold::app
