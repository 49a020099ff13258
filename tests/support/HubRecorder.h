#pragma once
// Records the name of every hub notification as it is raised, in order: the game-spine and the
// interface tests both watch the hub through it.

#include "game/GameplayEvents.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnhold::testing {

class HubRecorder {
public:
    explicit HubRecorder(GameplayEvents& hub) : m_hub(hub) {
        for (const GameplayNotificationInfo& row : GameplayEvents::Catalogue())
            (m_hub.*row.notification) += Handler(row.notificationName);
    }
    ~HubRecorder() {
        for (const GameplayNotificationInfo& row : GameplayEvents::Catalogue())
            (m_hub.*row.notification) -= Handler(row.notificationName);
    }
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    std::size_t CountOf(std::string_view name) const {
        std::size_t n = 0;
        for (const std::string& r : raised) n += r == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> raised;

private:
    Notification<>::Handler Handler(std::string_view name) {
        return {this, std::string(name), [this, name] { raised.emplace_back(name); }};
    }
    GameplayEvents& m_hub;
};

}  // namespace tarnhold::testing
