#pragma once
// Records for traffic of one particular game: a game-state record, and an empty one this game keeps
// for its own use. Nothing in Tarnhold raises or receives either yet.

#include "framework/core/QvConstants.h"

namespace Quorvel::Events {

class QvGameSpecificEvents {
public:
    QvGameSpecificEvents() = delete;

    struct GameEvents {
        Core::QvConstants::Enums::GameEvents gameEvents{};

        static void Trigger(Core::QvConstants::Enums::GameEvents gameEvents);

    private:
        static GameEvents e;
    };

    /// Reserved for Tarnhold's own records; carries nothing.
    struct TarnholdEvents {};
};

}  // namespace Quorvel::Events
