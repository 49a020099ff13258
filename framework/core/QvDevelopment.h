#pragma once
// Whether this run is a development run.
//
// This engine has no editor. Wherever the framework speaks of "running in the editor" or of "the
// development environment" (editor-only log lines, development-only diagnostics, the copies of
// definitions a run in the editor takes), it asks this one switch. It is off in a player's game;
// `tarnhold --dev` turns it on for the whole process, and tests turn it on to see those lines.
//
//   if (enableLogs && Quorvel::Core::IsDevelopmentRun()) platform::Log::Info("{} => Game Start", Name());

namespace Quorvel::Core {

/// True in a development run; false until something turns it on.
bool IsDevelopmentRun();

/// Set from the command line at start-up (and by tests). Main thread only.
void SetDevelopmentRun(bool on);

}  // namespace Quorvel::Core
