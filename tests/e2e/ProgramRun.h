#pragma once
// What one run of the program, as the player starts it, left behind.

#include "app/automation/StateDump.h"

#include <string>

namespace tarnhold::e2e {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    app::Json report;    // the scenario report, when the run wrote one
};

}  // namespace tarnhold::e2e
