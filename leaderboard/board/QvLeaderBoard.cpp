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
    static const std::vector<platform::Ref<QvLeaderBoardDataRow>> none;
    return _dataRowArr ? *_dataRowArr : none;
}

void QvLeaderBoard::OnEnable() {
    QvUIPanel::OnEnable();
    GetLeaderBoard(true);
}

void QvLeaderBoard::GetLeaderBoard(bool /*show*/) {
    if (!_dataRowArr) _dataRowArr.emplace();
    if (!_userData) _userData = QvUserData::GetUserData();
    if (platform::GameObject* busy = loading.Get()) busy->SetActive(true);

    platform::LeaderboardClient* client = Client();
    std::optional<std::string> key = PublicKey();
    platform::Ref<QvLeaderBoard> self(this);
    auto arrived = [self](std::optional<std::vector<platform::LeaderboardEntry>> entries) {
        QvLeaderBoard* panel = self.Get();
        if (!panel) return;  // closed for good while the request was out
        if (platform::GameObject* busy = panel->loading.Get()) busy->SetActive(false);
        if (!entries || entries->empty()) return;
        panel->Fill(*entries);
    };
    if (!client || !key) {
        platform::Log::Warning("QvLeaderBoard: no leaderboard service {}", client ? "key is set" : "is configured");
        arrived(std::nullopt);
        return;
    }
    client->Fetch(*key, ascendingOrder, std::move(arrived));
}

void QvLeaderBoard::Fill(const std::vector<platform::LeaderboardEntry>& entries) {
    const std::string own = _userData ? LeaderboardIdentity(*_userData) : std::string();
    platform::Transform* parent = contentRt ? &contentRt->GetTransform() : &GetTransform();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::LeaderboardEntry& entry = entries[i];
        if (i >= _dataRowArr->size()) {
            platform::GameObject* created = platform::Instantiate(leaderBoardDataRowTemplate, glm::vec3(0.0f),
                                                                  glm::quat(1, 0, 0, 0), parent);
            QvLeaderBoardDataRow* row = created ? created->GetComponent<QvLeaderBoardDataRow>() : nullptr;
            if (!row) {
                platform::Log::Error("QvLeaderBoard: the row template '{}' builds no QvLeaderBoardDataRow",
                                     leaderBoardDataRowTemplate.name);
                return;
            }
            // The content stacks its rows downwards, as a vertical layout group would.
            if (auto* rect = created->GetComponent<platform::RectTransform>())
                rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, static_cast<float>(i) * rect->GetSizeDelta().y});
            _dataRowArr->push_back(platform::Ref<QvLeaderBoardDataRow>(row));
        }
        QvLeaderBoardDataRow* row = (*_dataRowArr)[i].Get();
        if (!row) continue;
        row->SetRank(entry.rank);
        row->SetName(Utilities::QvUtilities::ExtractLetters(entry.username));
        row->SetScore(entry.score);
        std::optional<LeaderboardExtras> extras = LeaderboardExtras::FromJson(entry.extra);
        const bool male = extras && extras->Gender == "Male";
        if (row->genderIcon && (male ? row->maleSprite : row->femaleSprite).IsSet())
            row->genderIcon->SetSprite(male ? row->maleSprite : row->femaleSprite);
        if (!own.empty() && own == entry.username) row->ApplyUserBackground();
        else row->ApplyNonUserBackground();
        _filledRows = std::max(_filledRows, i + 1);
        if (static_cast<int>(i) + 1 >= maxEntries) break;
    }
}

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
    if (_fakeUploadRunning) return;
    StartRoutine(FakeDataRoutine(minScore, maxScore));
}

platform::Routine QvLeaderBoard::FakeDataRoutine(int minScore, int maxScore) {
    _fakeUploadRunning = true;
    platform::LeaderboardClient* client = Client();
    std::optional<std::string> key = PublicKey();
    if (client && key) {
        using Names = Core::QvConstants::FakeData;
        struct Batch {
            const std::string_view* begin;
            const std::string_view* end;
            const char* gender;
        };
        for (const Batch& batch : {Batch{Names::MaleNames.data(), Names::MaleNames.data() + Names::MaleNames.size(), "Male"},
                                   Batch{Names::FemaleNames.data(), Names::FemaleNames.data() + Names::FemaleNames.size(), "Female"}}) {
            for (const std::string_view* name = batch.begin; name != batch.end; ++name) {
                // The panel may go while we wait; the flag lives in the routine's frame, not in it.
                auto done = std::make_shared<bool>(false);
                const std::string username = std::string(*name) + std::to_string(UtcNowTicks());
                // Both ends included (Range excludes its top; the largest int has no successor, so
                // there the top itself is left out).
                const int top = maxScore == std::numeric_limits<int>::max() ? maxScore : maxScore + 1;
                const int score = platform::Random::Range(minScore, top);
                client->Upload(*key, username, score, LeaderboardExtras{batch.gender}.ToJson(),
                               [client, done](bool) { client->ResetIdentity([done] { *done = true; }); },
                               [done](const std::string&) { *done = true; });
                co_await platform::WaitUntil([done] { return *done; });
            }
        }
        platform::Log::Info("Data Upload Complete");
    } else {
        platform::Log::Warning("QvLeaderBoard: no leaderboard service to upload fake data to");
    }
    _fakeUploadRunning = false;
}

}  // namespace Quorvel::Systems::Leaderboard
