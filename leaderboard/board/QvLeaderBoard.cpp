/*
 * Fetches ranked entries into reusable rows, and uploads either the player's own score or a batch
 * of made-up ones. Opening the panel runs GetLeaderBoard, whose callback hands a non-empty result
 * to Fill; the rows stay in _dataRowArr and are matched to entries by position. Fetch and upload
 * share the static _userData, read from the stored profile when first needed. Uploads name the
 * player's entry with LeaderboardIdentity, and Fill builds the same string to recognise the
 * player's row. Client and key are looked up anew for each request, and a missing one ends it
 * early.
 */
#include "leaderboard/board/QvLeaderBoard.h"

#include "framework/core/QvConstants.h"
#include "framework/utilities/QvUtilities.h"
#include "kit/flow/QvGameManager.h"
#include "leaderboard/profile/QvUserData.h"
#include "platform/core/Engine.h"
#include "platform/data/Random.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Quorvel::Systems::Leaderboard {

std::string QvLeaderBoard::LeaderboardExtras::ToJson() const {
    nlohmann::ordered_json json;
    json["Gender"] = Gender;
    return json.dump();
}

std::optional<QvLeaderBoard::LeaderboardExtras> QvLeaderBoard::LeaderboardExtras::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text such as a lone "{" parses to a discarded value,
    // which is_object() rejects, so bad extras give nothing instead of throwing.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("Gender") || !json["Gender"].is_string()) return std::nullopt;
    return LeaderboardExtras{json["Gender"].get<std::string>()};
}

platform::LeaderboardClient* QvLeaderBoard::Client() {
    platform::Engine* engine = platform::Engine::TryCurrent();
    return engine ? engine->FindService<platform::LeaderboardClient>() : nullptr;
}

std::optional<std::string> QvLeaderBoard::PublicKey() { return Flow::QvGameManager::PublicLeaderboardKey(); }

const std::vector<platform::Ref<QvLeaderBoardDataRow>>& QvLeaderBoard::Rows() const {
    // _dataRowArr is unset until the first fetch; the static empty list gives the returned
    // reference a target that outlives the call.
    static const std::vector<platform::Ref<QvLeaderBoardDataRow>> none;
    return _dataRowArr ? *_dataRowArr : none;
}

void QvLeaderBoard::OnEnable() {
    QvUIPanel::OnEnable();
    GetLeaderBoard(true);
}

void QvLeaderBoard::GetLeaderBoard(bool /*show*/) {
    if (!_dataRowArr) _dataRowArr.emplace();
    // Once found, the profile is not read again until ForgetCachedUserData drops it; while there
    // is none, each fetch tries the store again.
    if (!_userData) _userData = QvUserData::GetUserData();
    if (platform::GameObject* busy = loading.Get()) busy->SetActive(true);

    platform::LeaderboardClient* client = Client();
    std::optional<std::string> key = PublicKey();
    platform::Ref<QvLeaderBoard> self(this);
    // Holds a Ref instead of a plain this, because the answer can come after the panel is
    // destroyed.
    auto arrived = [self](std::optional<std::vector<platform::LeaderboardEntry>> entries) {
        QvLeaderBoard* panel = self.Get();
        if (!panel) return;  // closed for good while the request was out
        if (platform::GameObject* busy = panel->loading.Get()) busy->SetActive(false);
        if (!entries || entries->empty()) return;
        panel->Fill(*entries);
    };
    // Goes through the same handler as a failed fetch, so the busy indicator switched on above is
    // hidden again and the rows keep their content.
    if (!client || !key) {
        platform::Log::Warning("QvLeaderBoard: no leaderboard service {}", client ? "key is set" : "is configured");
        arrived(std::nullopt);
        return;
    }
    client->Fetch(*key, ascendingOrder, std::move(arrived));
}

void QvLeaderBoard::Fill(const std::vector<platform::LeaderboardEntry>& entries) {
    // Stays empty without a profile, in which case no row is marked as the player's.
    const std::string own = _userData ? LeaderboardIdentity(*_userData) : std::string();
    platform::Transform* parent = contentRt ? &contentRt->GetTransform() : &GetTransform();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::LeaderboardEntry& entry = entries[i];
        // Rows are added only where entries outnumber them: with 8 rows and 10 entries, positions
        // 8 and 9 are created. The new row must be in the list before position i is read below.
        if (i >= _dataRowArr->size()) {
            platform::GameObject* created = platform::Instantiate(leaderBoardDataRowTemplate, glm::vec3(0.0f),
                                                                  glm::quat(1, 0, 0, 0), parent);
            QvLeaderBoardDataRow* row = created ? created->GetComponent<QvLeaderBoardDataRow>() : nullptr;
            if (!row) {
                platform::Log::Error("QvLeaderBoard: the row template '{}' builds no QvLeaderBoardDataRow",
                                     leaderBoardDataRowTemplate.name);
                return;
            }
            _dataRowArr->push_back(platform::Ref<QvLeaderBoardDataRow>(row));
        }
        QvLeaderBoardDataRow* row = (*_dataRowArr)[i].Get();
        // A row that no longer exists keeps its place in the list, so later entries still land on
        // their own index.
        if (!row) continue;
        row->SetRank(entry.rank);
        row->SetName(Utilities::QvUtilities::ExtractLetters(entry.username));
        row->SetScore(entry.score);
        std::optional<LeaderboardExtras> extras = LeaderboardExtras::FromJson(entry.extra);
        // Missing or damaged extras, and any text other than exactly "Male", count as not male and
        // select the female sprite.
        const bool male = extras && extras->Gender == "Male";
        if (row->genderIcon && (male ? row->maleSprite : row->femaleSprite).IsSet())
            row->genderIcon->SetSprite(male ? row->maleSprite : row->femaleSprite);
        // Compares the full uploaded name, digits included, not the shortened one on the label:
        // "Mia638712345678901234" has to match as a whole, so two players called Mia are told
        // apart by their creation times.
        if (!own.empty() && own == entry.username) row->ApplyUserBackground();
        else row->ApplyNonUserBackground();
        // A high-water mark: after a fetch of 10 entries and then one of 4 it stays 10, as rows 5
        // to 10 still show their earlier entries.
        _filledRows = std::max(_filledRows, i + 1);
        // Tested after the row is filled: with maxEntries at 100 the loop ends once i = 99 is
        // done.
        if (static_cast<int>(i) + 1 >= maxEntries) break;
    }
}

// Static, so it works without any panel. Each missing precondition returns silently; the score is
// neither queued nor retried here.
void QvLeaderBoard::UploadLeaderboardEntry(int score) {
    if (platform::DeviceInfo::Reachability() == platform::InternetReachability::NotReachable) return;
    if (!_userData) _userData = QvUserData::GetUserData();
    if (!_userData) return;
    platform::LeaderboardClient* client = Client();
    std::optional<std::string> key = PublicKey();
    if (!client || !key) return;
    client->Upload(*key, LeaderboardIdentity(*_userData), score, LeaderboardExtras{GenderName(_userData->Gender)}.ToJson());
}

void QvLeaderBoard::UploadFakeData(int minScore, int maxScore) {
    // A second batch is refused while one runs, since both would reset the client's identity
    // between each other's uploads.
    if (_fakeUploadRunning) return;
    StartRoutine(FakeDataRoutine(minScore, maxScore));
}

platform::Routine QvLeaderBoard::FakeDataRoutine(int minScore, int maxScore) {
    _fakeUploadRunning = true;
    platform::LeaderboardClient* client = Client();
    std::optional<std::string> key = PublicKey();
    if (!client || !key) {
        platform::Log::Warning("QvLeaderBoard: no leaderboard service to upload fake data to");
        _fakeUploadRunning = false;
        co_return;
    }
    // Built before the first wait: the routine keeps no temporaries across its suspensions.
    using Names = Core::QvConstants::FakeData;
    // Pairs each name with the gender text its extras will carry; the second member points to
    // string literals, which stay valid throughout.
    std::vector<std::pair<std::string, const char*>> names;
    for (std::string_view name : Names::MaleNames) names.emplace_back(name, "Male");
    for (std::string_view name : Names::FemaleNames) names.emplace_back(name, "Female");
    // Counts the uploads whose callbacks have run; it outlives the panel if the panel goes first.
    auto finished = std::make_shared<std::size_t>(0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Both ends included (Range excludes its top; the largest int has no successor, so there
        // the top itself is left out).
        const int top = maxScore == std::numeric_limits<int>::max() ? maxScore : maxScore + 1;
        // The tick suffix gives the fake entry the same shape as a real identity. A successful
        // upload is counted only after ResetIdentity completes, a failed one at once, so either
        // outcome lets the loop go on.
        client->Upload(*key, names[i].first + std::to_string(UtcNowTicks()), platform::Random::Range(minScore, top),
                       LeaderboardExtras{names[i].second}.ToJson(),
                       [client, finished](bool) { client->ResetIdentity([finished] { ++*finished; }); },
                       [finished](const std::string&) { ++*finished; });
        // The predicate holds a plain pointer: the count lives in `finished` for the whole routine,
        // and a trivially copyable lambda is safe in a co_await expression on every compiler we use.
        const std::size_t* count = finished.get();
        // Upload i is done when the count exceeds i: for i = 0 the routine waits for a count of 1.
        // This keeps uploads strictly one after another, so no upload starts before the previous
        // identity reset has finished.
        co_await platform::WaitUntil([count, i] { return *count > i; });
    }
    platform::Log::Info("Data Upload Complete");
    _fakeUploadRunning = false;
}

}  // namespace Quorvel::Systems::Leaderboard
