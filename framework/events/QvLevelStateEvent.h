#pragma once
// A framework level changed state (raised by the framework level flow).

#include <cstdint>

namespace Quorvel::Events {

enum class QvLevelState : std::int32_t { Start = 0, Load = 1, Progress = 2, End = 3 };

class QvLevelStateEvent {
public:
    QvLevelState State{};

    static void Trigger(QvLevelState state);

private:
    static QvLevelStateEvent _e;
};

}  // namespace Quorvel::Events
