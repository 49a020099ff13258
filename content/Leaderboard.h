#pragma once
// The framework's leaderboard in the gameplay scene: the leaderboard button on the main panel, the
// profile and leaderboard screens, the framework's game manager that says whether there is a
// leaderboard, and the uploader the framework's level flow hands each new win count to. The
// leaderboard is there when the engine has a leaderboard service client (GameSession adds one
// unless the leaderboard is turned off); without one the button is hidden.

namespace platform {
class AudioSource;
class Transform;
}  // namespace platform

namespace tarnhold::content {

/// The leaderboard every copy of the game uploads to; a shared service must serve this key.
inline constexpr const char* kLeaderboardPublicKey = "tarnhold";

/// The main panel's leaderboard button ("LeaderboardButton").
void BuildLeaderboardButton(platform::Transform& mainPanel, platform::AudioSource& click);
/// Everything else, in the scene being built.
void BuildLeaderboard();

}  // namespace tarnhold::content
