#pragma once
// Quest bookkeeping changed; claimable quests should be checked again.

#include <cstdint>

namespace Quorvel::Events {

enum class QvQuestManagerEvents : std::int32_t { CheckClaimableQuests = 0 };

class QvQuestManagerEvent {
public:
    QvQuestManagerEvents Event{};

    static void CheckClaimableQuests();

private:
    static QvQuestManagerEvent _e;
};

}  // namespace Quorvel::Events
