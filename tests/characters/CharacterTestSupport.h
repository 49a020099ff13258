#pragma once
// A small character folder on disk, and an engine with a stored-settings store to run the manager in.

#include "characters/data/QvCharacterLibrary.h"
#include "characters/manager/QvCharacterManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Quorvel::Tests {

/// Writes "CharactersData/" under a fresh temporary root: three characters, the first authored
/// selected and free, with hats (one of them Id 0), hair, torsos (one full), legs and a universal
/// pair of glasses that characters 1 and 2 share.
class CharacterFolder {
public:
    CharacterFolder() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("tarnhold-characters-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root / "CharactersData" / "Addons");
        Addon("Hat Bare", R"({"AddonType":"Hat","Id":0,"Character":1,"IsLocked":false,"IsSelected":true,"UniversalAddon":false})");
        Addon("Hat Cap", R"({"AddonType":"Hat","Id":1,"Character":1,"Cost":20,"UniversalAddon":false})");
        Addon("Hat Crown", R"({"AddonType":"Hat","Id":2,"Character":1,"AdCountToUnlock":3,"UniversalAddon":false})");
        Addon("Hair Short", R"({"AddonType":"Hair","Id":1,"Character":1,"IsLocked":false,"IsSelected":true})");
        Addon("Torso Shirt", R"({"AddonType":"Torso","Id":1,"Character":1,"IsLocked":false,"IsSelected":true})");
        Addon("Torso Robe", R"({"AddonType":"Torso","Id":2,"Character":1,"IsFullTorso":true})");
        Addon("Legs Trousers", R"({"AddonType":"Legs","Id":1,"Character":1,"IsLocked":false,"IsSelected":true})");
        Addon("Glasses Round", R"({"AddonType":"Glasses","Id":1,"Cost":10})");
        Addon("Hat Helmet", R"({"AddonType":"Hat","Id":3,"Character":2,"UniversalAddon":false})");
        Character("Character 1", R"({"Id":1,"Cost":0,"IsLocked":false,"IsSelected":true,"CharacterAddons":
            ["Hat Bare","Hat Cap","Hat Crown","Hair Short","Torso Shirt","Torso Robe","Legs Trousers","Glasses Round"]})");
        Character("Character 2", R"({"Id":2,"Cost":30,"CharacterAddons":["Hat Helmet","Glasses Round"]})");
        Character("Character 3", R"({"Id":3,"AdCountToUnlock":2,"CharacterAddons":[]})");
        platform::Resources::SetRoot(root);
    }
    ~CharacterFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Addon(const std::string& name, const std::string& json) { Write(root / "CharactersData" / "Addons" / (name + ".json"), json); }
    void Character(const std::string& name, const std::string& json) { Write(root / "CharactersData" / (name + ".json"), json); }

    std::filesystem::path root;

private:
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
};

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() { engine.AddService<platform::SettingsStore>(); }

    Characters::QvCharacterLibrary& Library() { return Characters::QvCharacterLibrary::Load("CharactersData/"); }
    Characters::QvCharacterDataSo* CharacterById(int id) { return Library().FindCharacter(id); }
    Characters::QvCharacterAddonSo* AddonOf(Events::QvCharacterAddonsType type, int id) { return Library().FindAddon(type, id); }
    /// Starts the manager as the game does: on demand, kept across scenes.
    Characters::QvCharacterManager& StartManager() {
        Characters::QvCharacterManager& manager = Characters::QvCharacterManager::Instance();
        engine.Step(1.0f / 60.0f);
        return manager;
    }
    std::string Stored() { return platform::StoredSettings::GetString("QvAllCharactersData", ""); }

    CharacterFolder folder;  // before the engine: the root must be set when the manager wakes
    platform::Engine engine;
};

}  // namespace Quorvel::Tests
