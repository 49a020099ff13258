#pragma once
// Scenarios: a JSON object {"steps": [...]} played in order against a running session; each step
// is an object with one action:
//   {"wait": seconds}                     game time in frames of 1/60 s
//   {"frames": n}
//   {"press": "ControlName"}              a click through hit testing
//   {"drag": {"from": tileId, "to": tileId}}
//   {"tap": {"x": X, "y": Y}}             pointer gestures in screen pixels, origin top left
//   {"swipe": {"from": [X, Y], "to": [X, Y], "seconds": S}}   press, move, release at once
//   {"hold": {"from": [X, Y], "to": [X, Y], "seconds": S}}    press and keep still, move, keep still, release
//   {"focus": true|false}                 application focus
//   {"store": {"Key": value, ...}}        stored settings
//   {"restart": true}                     quit as the application quits, start again on the same data,
//                                         and go on from the first screen that offers a control
//   {"away": hours}                       to the background, quit, the wall clock moves by `hours`
//                                         (negative: set back; the move holds for the rest of the
//                                         scenario), start again and go on as restart does
//   {"dump": "label"}                     a snapshot of the state under that label
//   {"screenshot": "path.png"}            the current frame as PNG (drawn offscreen when there is
//                                         no window)
// A step that fails is reported with its reason and the scenario goes on.
//
// The report: {"steps": [{"step": <the step>, "ok": bool, "error": "..."}...], "dumps": {label: state}}.

#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"

#include <cstddef>
#include <string>

namespace tarnhold::app {

/// Scenario files are small; anything larger, or nested deeper than the JSON reader allows, is
/// refused with an error saying so.
inline constexpr std::size_t kMaxScenarioBytes = 4 * 1024 * 1024;

struct ScenarioParse {
    Json steps = Json::array();
    std::string error;  ///< empty when the text was a scenario
    bool Ok() const { return error.empty(); }
};

/// Reads scenario text; only the outer shape is checked here, each step is checked as it runs.
ScenarioParse ParseScenario(const std::string& text);
/// Reads a scenario file; the error names the file.
ScenarioParse LoadScenarioFile(const std::string& path);

/// Whether some step writes a screenshot, so the run has to draw its frames.
bool TakesScreenshots(const Json& steps);

struct ScenarioResult {
    Json report;
    int failedSteps = 0;
};

/// Plays the steps on the session, which must be running (the program first steps it to the
/// first screen that offers a control).
ScenarioResult RunScenario(GameSession& session, const Json& steps);

/// Writes `report` indented; false with `error` set when the file cannot be written.
bool WriteJsonFile(const std::string& path, const Json& value, std::string* error = nullptr);

}  // namespace tarnhold::app
