#pragma once
// The framework sample (`tarnhold --game sample`) as the automation drives it: its scenes, the
// controls that make a screen one to act on, what covers the screen, and its state dump.
//
//   "framework"   the framework's figures, as for the Tarnhold game (DumpFramework)
//   "scene"       the active scene's name ("Splash", "Loading", "Level 1", ...)
//   "controls"    per named control of the sample: {"visible", "interactable", "rect"}
//   "panels"      per named panel of the sample: shown or not
//   "versus"      {"player": the shown character's id, "opponent": the shown opponent's id}, null
//                 for a side not shown
//   "targets"     per target still standing: {"health", "selected"} (the level's play)

#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"

namespace tarnhold::app {

GameContent SampleGameContent();
Json DumpSampleState(platform::Engine& engine);

}  // namespace tarnhold::app
