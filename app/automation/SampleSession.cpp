#include "app/automation/SampleSession.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "sample/SampleGame.h"
#include "sample/play/SampleLevel.h"

namespace tarnhold::app {

GameContent SampleGameContent() {
    GameContent content;
    content.registerScenes = sample::RegisterSampleGame;
    content.startupScene = sample::kStartupScene;
    content.leaderboardKey = sample::kLeaderboardPublicKey;
    content.controlNames.assign(sample::kControlNames.begin(), sample::kControlNames.end());
    content.coverNames.assign(sample::kCoverNames.begin(), sample::kCoverNames.end());
    content.dump = DumpSampleState;
    return content;
}

Json DumpSampleState(platform::Engine& engine) {
    Json state;
    state["framework"] = DumpFramework();
    state["scene"] = engine.Scenes().GetActiveScene().GetName();
    state["controls"] = DumpControls(engine, sample::kControlNames);
    state["panels"] = DumpPanels(engine, sample::kPanelNames);
    state["targets"] = sample::DumpTargets();
    return state;
}

}  // namespace tarnhold::app
