#pragma once
// The player's profile: save it, or re-check whether it may be submitted.

#include "framework/events/QvGenderSelectionEvent.h"
#include <cstdint>
#include <string>

namespace Quorvel::Events {

enum class QvUserDataEvents : std::int32_t { SaveData = 0, CheckSubmitButtonInteraction = 1 };

/// The stored player profile (the leaderboard's owner fills in its storage format).
struct QvUserDataStr {
    std::string Name;                   ///< letters only
    Events::Gender Gender{};
    std::int64_t TimeCreated = 0;       ///< local time of saving, 100 ns ticks since 1 January of year 1
};

class QvUserDataEvent {
public:
    QvUserDataEvents Event{};
    QvUserDataStr UserData{};

    static void SaveData(QvUserDataStr userData);
    static void CheckSubmitButtonInteraction();

private:
    static QvUserDataEvent _e;
};

}  // namespace Quorvel::Events
