/*
 * Reads the stored profile, the name check's message and the leaderboard rows, and writes them
 * under three keys of the caller's state object. All three keys are set on each call, with null or
 * an empty array for what is absent, so a reader can count on finding them.
 */
#include "app/automation/LeaderboardDump.h"

#include "leaderboard/board/QvLeaderBoard.h"
#include "leaderboard/profile/QvUserData.h"
#include "leaderboard/profile/QvUsernameSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tarnhold::app {

void DumpLeaderboard(platform::Engine& engine, Json& state) {
    using namespace Quorvel::Systems::Leaderboard;
    std::optional<QvUserDataStr> profile = QvUserData::GetUserData();
    state["profile"] = profile ? Json{{"Name", profile->Name},
                                      {"Gender", static_cast<int>(profile->Gender)},
                                      {"TimeCreated", profile->TimeCreated}}
                               : Json(nullptr);

    Json message = nullptr;
    // The search takes in inactive objects; whether there is a message then depends on the text's
    // own object being active in the hierarchy.
    if (const auto* username = engine.FindObjectOfType<QvUsernameSelection>(/*includeInactive=*/true))
        if (const platform::Text* text = username->infoText.Get(); text && text->GetGameObject().IsActiveInHierarchy())
            message = text->GetText();
    state["usernameMessage"] = std::move(message);

    // What a player sees: the rows of an open panel that show something, in screen order.
    Json rows = Json::array();
    if (const auto* board = engine.FindObjectOfType<QvLeaderBoard>(); board && board->GetGameObject().IsActiveInHierarchy()) {
        const auto& all = board->Rows();
        // Both bounds are needed: with 10 row objects and a filled count of 3, indexes 0 to 2 are
        // read, and a count above 10 still cannot index past the array.
        for (std::size_t i = 0; i < board->FilledRowCount() && i < all.size(); ++i) {
            const QvLeaderBoardDataRow* row = all[i].Get();
            if (!row) continue;
            auto text = [](const platform::Ref<platform::Text>& label) { return label ? label->GetText() : std::string(); };
            rows.push_back({{"rank", text(row->userRank)},
                            {"name", text(row->userName)},
                            {"score", text(row->userScore)},
                            {"isUser", row->IsUserRow()}});
        }
    }
    state["leaderboard"] = std::move(rows);
}

}  // namespace tarnhold::app
