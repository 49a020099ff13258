#pragma once
// The framework's constant sets: object tags, material keyword and shader property names, scene
// names, shared enumerations, the fake player names of the leaderboard, and the stored keys.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Core {

class QvConstants {
public:
    QvConstants() = delete;

    struct Tags {
        static constexpr std::string_view Untagged = "Untagged";
        static constexpr std::string_view Enemy = "Enemy";
    };

    struct MaterialConstants {
        struct Keywords {
            /// A material keyword name (Material::IsKeywordEnabled).
            static constexpr std::string_view Emission = "_EmissionEnabled";
        };
        /// Shader property ids, looked up once on first use (Shader::PropertyToID).
        struct ShaderIds {
            static int BaseMap();
            static int BaseColor();
            static int EmissionMap();
            static int EmissionColor();
            static int EmissionIntensity();
            static int EmissionEnabled();
        };
    };

    struct Scenes {
        static constexpr std::string_view Loading = "Loading";
        /// A level scene is this prefix (note the trailing space) followed by the level number.
        static constexpr std::string_view LevelPrefix = "Level ";
        /// "Level 7" for 7.
        static std::string LevelSceneName(int levelNumber);
    };

    struct Enums {
        enum class ActivationType : std::int32_t { None = 0, Enable = 1, Disable = 2 };
        enum class GameEvents : std::int32_t { LevelStart = 0, Pause = 1, Unpause = 2, LevelComplete = 3, LevelFailed = 4 };
    };

    /// Given names for the leaderboard's fake entries, walked in this order. "Elizabeth" stands
    /// twice in the female list (13th and 34th).
    struct FakeData {
        static constexpr std::array<std::string_view, 49> MaleNames = {
            "Jackson", "Mason", "Liam", "Ethan", "Caleb", "Benjamin", "James", "Noah", "Samuel", "Daniel",
            "Elijah", "William", "Matthew", "Gabriel", "Alexander", "Henry", "Sebastian", "Andrew", "David",
            "Joseph", "Owen", "Julian", "Isaac", "Nathan", "Jonathan", "Carter", "Dylan", "Evan", "Isaiah",
            "Luke", "Christopher", "Ryan", "Anthony", "Tyler", "Jack", "Zachary", "Christian", "Jason",
            "Logan", "Hunter", "Justin", "Brandon", "Aaron", "Gavin", "Wyatt", "Cooper", "Xavier", "Ian",
            "Aiden"};
        static constexpr std::array<std::string_view, 48> FemaleNames = {
            "Emma", "Olivia", "Ava", "Isabella", "Sophia", "Mia", "Charlotte", "Amelia", "Harper", "Evelyn",
            "Abigail", "Emily", "Elizabeth", "Sofia", "Avery", "Ella", "Scarlett", "Grace", "Victoria", "Chloe",
            "Lily", "Madison", "Hannah", "Eleanor", "Addison", "Aubrey", "Brooklyn", "Zoe", "Leah", "Natalie",
            "Lucy", "Savannah", "Anna", "Elizabeth", "Penelope", "Lillian", "Hazel", "Claire", "Stella", "Nora",
            "Aurora", "Samantha", "Layla", "Audrey", "Paisley", "Maya", "Skylar", "Ellie"};
    };

    struct QvData {
        /// Keys of the framework's values in the stored-settings store.
        struct QvPrefs {
            static constexpr std::string_view AllCharactersData = "QvAllCharactersData";  ///< string, JSON wrapper
            static constexpr std::string_view CurrentCharacterData = "QvCurrentCharacterData";  ///< unused
            static constexpr std::string_view UserData = "QvUserData";            ///< string, profile JSON
            static constexpr std::string_view PlayerWinCount = "QvPlayerWinCount";  ///< int, default 0
            static constexpr std::string_view PlayerBase = "QvPlayerBase";        ///< unused
            static constexpr std::string_view LevelNumber = "QvLevelNumber";      ///< int, default 1
            static constexpr std::string_view Level = "QvLevel";                  ///< int, default 1
            static constexpr std::string_view Points = "QvPoints";                ///< int, default 0
            /// string, default "": local time as "MM/dd/yyyy HH:mm:ss" (offline earnings)
            static constexpr std::string_view LastActiveTime = "QvLastActiveTime";
            /// The application's package identifier immediately followed by "QvQuest" (string,
            /// quest JSON, Systems::Quest::QvQuestManager). The game's identifier is the constant
            /// DeviceInfo::kDefaultPackageIdentifier, "com.tarnhold.game", so its key is
            /// "com.tarnhold.gameQvQuest".
            static std::string Quest();
            static constexpr std::string_view QuestSuffix = "QvQuest";
        };
    };
};

}  // namespace Quorvel::Core
