#pragma once
// Shows and hides the versus screen and its two sides.

#include <cstdint>

namespace Quorvel::Characters {
class QvCharacterDataSo;
}  // namespace Quorvel::Characters

namespace Quorvel::Events {

enum class QvVersusScreenManagerEvents : std::int32_t { Enable = 0, Disable = 1, EnablePlayerObject = 2, EnableOpponentObject = 3 };

class QvVersusScreenManagerEvent {
public:
    QvVersusScreenManagerEvents Event{};
    Characters::QvCharacterDataSo* CharacterData = nullptr;  ///< a definition asset (lives for the process)
    std::int32_t CharacterId = 0;

    static void EnableVsScreen();
    static void DisableVsScreen();
    static void EnablePlayerObject(Characters::QvCharacterDataSo* characterData);
    static void EnableOpponentObject(std::int32_t id);

private:
    static QvVersusScreenManagerEvent _e;
};

}  // namespace Quorvel::Events
