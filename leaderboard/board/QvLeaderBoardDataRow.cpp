/*
 * Writes one entry's values into the labels and images of a row. The setters go through Show and
 * Write, which skip a target that is not there, so a partly wired row still works. The row keeps
 * no entry data, only the flag telling whose background was applied last.
 */
#include "leaderboard/board/QvLeaderBoardDataRow.h"

#include "framework/utilities/QvUtilities.h"

#include <stdexcept>

namespace Quorvel::Systems::Leaderboard {

namespace {

void Show(const platform::Ref<platform::UiImage>& image, const platform::Sprite& sprite) {
    platform::UiImage* target = image.Get();
    // An unset sprite leaves the image as it is instead of blanking it.
    if (target && sprite.IsSet()) target->SetSprite(sprite);
}

void Write(const platform::Ref<platform::Text>& label, std::string text) {
    if (platform::Text* target = label.Get()) target->SetText(std::move(text));
}

}  // namespace

void QvLeaderBoardDataRow::SetRank(int rank) {
    if (rank == 1) ApplyFirstRankScoreIcon();
    Write(userRank, Utilities::QvUtilities::ConvertNumberToShorthand(rank));
}

void QvLeaderBoardDataRow::SetName(const std::string& uName) { Write(userName, uName); }

void QvLeaderBoardDataRow::SetScore(int score) { Write(userScore, Utilities::QvUtilities::ConvertNumberToShorthand(score)); }

void QvLeaderBoardDataRow::SetGender(Events::Gender gender) {
    switch (gender) {
        case Events::Gender::None:
        case Events::Gender::Male: Show(genderIcon, maleSprite); return;
        case Events::Gender::Female: Show(genderIcon, femaleSprite); return;
    }
    // Reached only by a number cast to Gender that matches no enumerator, as the cases above all
    // return.
    throw std::out_of_range("gender: not a Gender value (" + std::to_string(static_cast<int>(gender)) + ")");
}

void QvLeaderBoardDataRow::ApplyUserBackground() {
    // Set even when the image or sprite is missing, so IsUserRow does not depend on the artwork.
    _isUserRow = true;
    Show(rowBg, userRowSprite);
}

void QvLeaderBoardDataRow::ApplyNonUserBackground() {
    _isUserRow = false;
    Show(rowBg, nonUserRowSprite);
}

void QvLeaderBoardDataRow::ApplyFirstRankScoreIcon() { Show(userScoreIcon, firstRankScoreSprite); }

void QvLeaderBoardDataRow::ApplyNoFirstRankScoreIcon() { Show(userScoreIcon, noFirstRankScoreSprite); }

}  // namespace Quorvel::Systems::Leaderboard
