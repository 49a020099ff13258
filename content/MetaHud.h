#pragma once
// The meta layer's interface in the gameplay HUD: the quest button on the main panel (with its
// badge), the quest panel with its rows, and the offline earning panel.
//
//   QuestPanelButton, QuestBadge            on the main panel, left edge under the purse
//   questPanel                              full screen: header with QuestPanelCloseButton, the
//                                           list of rows (QuestClaimButton:<id>, QuestGoButton:<id>)
//   offlineEarningPanel                     OfflineEarningClaimButton

#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Engine;
class Transform;
}  // namespace platform

namespace Quorvel::Systems::OfflineEarning {
class OfflineEarningPanel;
}

namespace tarnhold::content {

/// Template of one quest row.
inline constexpr const char* kQuestRowTemplate = "QuestRow";

void RegisterMetaTemplates(platform::Engine& engine);

/// Builds the quest button into `mainPanel` and the panels over everything else under `hud`
/// (call it after the rest of the HUD, so they draw on top). Returns the offline earning panel,
/// which the offline earning manager offers its payment on.
platform::Ref<Quorvel::Systems::OfflineEarning::OfflineEarningPanel> BuildMetaHud(platform::Transform& hud,
                                                                                  platform::Transform& mainPanel,
                                                                                  platform::AudioSource& click);

}  // namespace tarnhold::content
