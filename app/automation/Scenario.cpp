/*
 * Loads, checks and plays automation scenarios. LoadScenarioFile reads the text and passes it to
 * ParseScenario, which checks size and outer shape and yields the array of steps. RunScenario
 * sends each step through RunStep, which validates the step's value and calls the driver or its
 * session, and turns each outcome into a report entry. Snapshots taken by dump steps collect in
 * one object that ends up beside the entries. A failed step is recorded and does not stop the run.
 */
#include "app/automation/Scenario.h"

#include "app/automation/GameDriver.h"
#include "platform/data/Json.h"
#include "platform/log/Log.h"

#include <fstream>
#include <sstream>

namespace tarnhold::app {

namespace {

// {"from": [X, Y], "to": [X, Y], "seconds": S} for the swipe and hold steps.
StepOutcome PointerMove(GameDriver& driver, const std::string& action, const Json& value) {
    // A point is an array of exactly two numbers.
    const auto point = [](const Json& v) {
        return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
    };
    // The contains tests must come before the lookups, because indexing a const JSON object by a
    // key it lacks is undefined. The size test also refuses any key beyond the three.
    if (!value.is_object() || value.size() != 3 || !value.contains("from") || !value.contains("to") ||
        !value.contains("seconds") || !point(value["from"]) || !point(value["to"]) || !value["seconds"].is_number())
        return StepOutcome::Fail(action + " wants {\"from\": [X, Y], \"to\": [X, Y], \"seconds\": S} in screen pixels");
    const glm::vec2 from{value["from"][0].get<float>(), value["from"][1].get<float>()};
    const glm::vec2 to{value["to"][0].get<float>(), value["to"][1].get<float>()};
    const double seconds = value["seconds"].get<double>();
    // RunStep calls this for swipe and hold only, so whatever is not a swipe is a hold.
    return action == "swipe" ? driver.Swipe(from, to, seconds) : driver.Hold(from, to, seconds);
}

// Each branch checks the value's type before converting it: get throws on a value of the wrong
// kind, and nothing here catches that, so an unchecked conversion would end the whole scenario
// instead of failing one step.
StepOutcome RunStep(GameDriver& driver, const Json& step, Json& dumps) {
    if (!step.is_object() || step.size() != 1)
        return StepOutcome::Fail("a step is an object with exactly one action");
    // The size test above guarantees one member, so begin() can be read.
    const std::string action = step.begin().key();
    const Json& value = step.begin().value();

    if (action == "wait") {
        if (!value.is_number()) return StepOutcome::Fail("wait wants a number of seconds");
        return driver.Wait(value.get<double>());
    }
    if (action == "frames") {
        if (!value.is_number_integer()) return StepOutcome::Fail("frames wants a whole number");
        // A parsed count can be as large as 18446744073709551615, which would turn into -1 as a
        // long long, so big unsigned values are refused before the conversion. Counts up to
        // 1,000,000,000, and negative ones, go on to the driver.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > 1'000'000'000ULL)
            return StepOutcome::Fail("frames wants a count from 0 to 216000");
        return driver.Frames(value.get<long long>());
    }
    if (action == "press") {
        if (!value.is_string()) return StepOutcome::Fail("press wants a control name");
        return driver.Press(value.get<std::string>());
    }
    if (action == "type") {
        if (!value.is_object() || !value.contains("control") || !value.contains("text") || !value["control"].is_string() ||
            !value["text"].is_string())
            return StepOutcome::Fail("type wants {\"control\": name, \"text\": text}");
        return driver.Type(value["control"].get<std::string>(), value["text"].get<std::string>());
    }
    if (action == "drag") {
        if (!value.is_object() || !value.contains("from") || !value.contains("to") ||
            !value["from"].is_number_integer() || !value["to"].is_number_integer())
            return StepOutcome::Fail("drag wants {\"from\": tileId, \"to\": tileId}");
        // Tests the number in the type it was parsed as, before it is narrowed to int. With a
        // 32-bit int, 4294967297 would otherwise become 1 and drag a different tile than the one
        // asked for. Negative ids down to -1,000,000 pass here and are left to the driver.
        auto inRange = [](const Json& v) {
            return v.is_number_unsigned() ? v.get<std::uint64_t>() <= 1'000'000ULL
                                          : v.get<long long>() >= -1'000'000 && v.get<long long>() <= 1'000'000;
        };
        if (!inRange(value["from"]) || !inRange(value["to"])) return StepOutcome::Fail("drag: no such tile");
        return driver.Drag(value["from"].get<int>(), value["to"].get<int>());
    }
    if (action == "tap") {
        if (!value.is_object() || value.size() != 2 || !value.contains("x") || !value.contains("y") ||
            !value["x"].is_number() || !value["y"].is_number())
            return StepOutcome::Fail("tap wants {\"x\": X, \"y\": Y} in screen pixels");
        return driver.Tap({value["x"].get<float>(), value["y"].get<float>()});
    }
    if (action == "swipe" || action == "hold") return PointerMove(driver, action, value);
    if (action == "focus") {
        if (!value.is_boolean()) return StepOutcome::Fail("focus wants true or false");
        driver.Focus(value.get<bool>());
        return {};
    }
    if (action == "store") return driver.Store(value);
    if (action == "restart") {
        // The comparison is with the JSON boolean, so 1 and "true" are refused just as false is.
        if (value != true) return StepOutcome::Fail("restart wants true");
        std::string error;
        if (!driver.Session().Restart(&error)) return StepOutcome::Fail("restart failed: " + error);
        // Like the first start, the scenario goes on from the first screen a player can use.
        if (!driver.Session().StepUntilInteractive())
            return StepOutcome::Fail("after the restart the game offered no control to press");
        return {};
    }
    if (action == "screenshot") {
        if (!value.is_string() || value.get<std::string>().empty())
            return StepOutcome::Fail("screenshot wants the path of a PNG file");
        std::string error;
        if (!driver.Session().SaveScreenshot(value.get<std::string>(), &error)) return StepOutcome::Fail(error);
        return {};
    }
    if (action == "away") {
        if (!value.is_number()) return StepOutcome::Fail("away wants a number of hours");
        return driver.Away(value.get<double>());
    }
    if (action == "dump") {
        if (!value.is_string()) return StepOutcome::Fail("dump wants a label");
        // A label used twice keeps the later snapshot only.
        dumps[value.get<std::string>()] = driver.Dump();
        return {};
    }
    return StepOutcome::Fail("unknown action '" + action + "'");
}

}  // namespace

ScenarioParse ParseScenario(const std::string& text) {
    ScenarioParse result;
    // Checked before parsing, so that an oversized text never gets turned into its larger parsed
    // form.
    if (text.size() > kMaxScenarioBytes) {
        result.error = fmt::format("{} bytes is more than a scenario may hold ({} bytes)", text.size(), kMaxScenarioBytes);
        return result;
    }
    platform::JsonResult<Json> parsed = platform::ParseJson(text);
    if (!parsed) {
        result.error = "not JSON: " + parsed.Error();
        return result;
    }
    const Json& root = parsed.Value();
    // An empty array is accepted and gives a run without steps, and keys other than "steps" are
    // ignored. On any error, steps keeps its default, an empty array.
    if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array()) {
        result.error = "a scenario is an object with an array \"steps\"";
    } else {
        result.steps = root["steps"];
    }
    return result;
}

ScenarioParse LoadScenarioFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, so the size measured below matches what is read.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScenarioParse result;
        result.error = "cannot read the scenario '" + path + "'";
        return result;
    }
    // Refuse a huge file before reading it: its parsed form would take many times its size.
    in.seekg(0, std::ios::end);
    // The end position is the size in bytes, and the seek back is needed for the read to start at
    // the first byte. If the position cannot be told, tellg gives -1, which passes the test below;
    // ParseScenario then applies the same limit to the text that was read.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > static_cast<std::streamoff>(kMaxScenarioBytes)) {
        ScenarioParse result;
        result.error = fmt::format("scenario '{}': {} bytes is more than a scenario may hold ({} bytes)", path, size,
                                   kMaxScenarioBytes);
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ScenarioParse result = ParseScenario(text.str());
    if (!result.Ok()) result.error = "scenario '" + path + "': " + result.error;
    return result;
}

// Looks at the key only, since values are checked when the step runs: {"screenshot": 5} also
// counts, although that step will fail.
bool TakesScreenshots(const Json& steps) {
    if (!steps.is_array()) return false;
    for (const Json& step : steps)
        if (step.is_object() && step.contains("screenshot")) return true;
    return false;
}

// The report's entries match the steps one to one and in order, because failed steps get an entry
// too.
ScenarioResult RunScenario(GameSession& session, const Json& steps) {
    ScenarioResult result;
    GameDriver driver(session);
    Json entries = Json::array();
    Json dumps = Json::object();
    std::size_t index = 0;
    for (const Json& step : steps) {
        StepOutcome outcome;
        // Asked again before each step, since a step such as restart stops the game on its way. If
        // it is not running, the step fails without reaching the driver, and the loop goes on.
        if (!session.Running()) {
            outcome = StepOutcome::Fail("the game is not running");
        } else {
            outcome = RunStep(driver, step, dumps);
        }
        Json entry;
        entry["step"] = step;
        entry["ok"] = outcome.ok;
        if (!outcome.ok) {
            entry["error"] = outcome.error;
            ++result.failedSteps;
            // The log counts steps from 1, so the entry at index 0 of the report is step 1 here.
            platform::Log::Warning("scenario step {} failed: {}", index + 1, outcome.error);
        }
        entries.push_back(std::move(entry));
        ++index;
    }
    result.report["steps"] = std::move(entries);
    result.report["dumps"] = std::move(dumps);
    return result;
}

bool WriteJsonFile(const std::string& path, const Json& value, std::string* error) {
    // An existing file at the path is replaced, not appended to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Stored text may hold bytes that are not UTF-8; a report is still written, with U+FFFD for them.
    if (out) out << platform::WriteJson(value, platform::JsonFormat::Indented) << '\n';
    if (!out) {
        std::string text = "cannot write '" + path + "'";
        platform::Log::Error(text);
        // The message is logged in any case; the caller's copy is optional because the pointer may
        // be null.
        if (error) *error = text;
        return false;
    }
    return true;
}

}  // namespace tarnhold::app
