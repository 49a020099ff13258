/*
 * Builds the leaderboard and profile panels in code under a given parent, and keeps a limited
 * window of board rows in view. BuildLeaderboardScreens registers the row template, then builds
 * both panels, wires their components together and returns references to them; both panels start
 * inactive. Once the board is active, QvLeaderBoardRowWindow::LateUpdate decides which rows show
 * and where they sit, moving the window down when the user's own row would fall below it.
 */
#include "leaderboard/board/LeaderboardScreens.h"

#include "kit/flow/QvFlowButtons.h"
#include "leaderboard/profile/QvGenderSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Quorvel::Systems::Leaderboard {

namespace {

using platform::RectTransform;
using platform::Transform;

// Layout positions here are measured from the top edge with y growing downwards, so a larger y
// places an element lower on the card.
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDark{0.12f, 0.14f, 0.2f, 1.0f};
constexpr glm::vec4 kWarning{0.85f, 0.2f, 0.15f, 1.0f};
// The distance from one row to the next. A row itself is 8 units shorter, so 84 leaves a height of
// 76 and a gap of 8.
constexpr float kRowHeight = 84.0f;
// The card is 980 wide; a row keeps clear of its frame on both sides.
constexpr float kRowWidth = 860.0f;

RectTransform& Rect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                    glm::vec2 size) {
    return RectTransform::CreateAnchored(name, parent, anchor, pivot, position, size);
}

platform::UiImage& Image(RectTransform& rect, const platform::Sprite& sprite, glm::vec4 colour = kWhite) {
    return platform::UiImage::AddTo(rect, sprite, colour);
}

platform::Text& Label(RectTransform& rect, const std::string& text, int size, glm::vec4 colour = kWhite,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter) {
    return platform::Text::AddLabel(rect, text, size, colour, alignment);
}

// T is added after the platform::Button, so a T that looks for the button on its own object, as
// QvUIButton::OnEnable does, finds it there.
template <class T>
T& FrameworkButton(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size, const LeaderboardArt& art,
                   glm::vec4 colour, const std::string& caption, int fontSize = 56) {
    auto& rect = Rect(name, parent, kTop, kCentre, position, size);
    platform::Button::AddWithFace(rect, art.button, colour);
    auto& labelRect = RectTransform::Create("Label", &rect.GetTransform());
    labelRect.Stretch();
    Label(labelRect, caption, fontSize);
    return rect.GetGameObject().AddComponent<T>();
}

// Returns the inner card, where callers place their content. The full-screen panel is the card's
// parent, and callers reach it through GetParent to add components and to hide everything at once.
RectTransform& Card(const std::string& name, Transform& parent, const LeaderboardArt& art, float height, const std::string& title) {
    auto& panel = RectTransform::Create(name, &parent);
    panel.Stretch();
    Image(panel, {}, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));  // dims the game and catches taps behind the card
    auto& card = Rect("Card", panel.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {980.0f, height});
    Image(card, art.panel, glm::vec4(0.95f, 0.96f, 1.0f, 1.0f));
    Label(Rect("Title", card.GetTransform(), kTop, kTop, {0.0f, 40.0f}, {900.0f, 110.0f}), title, 76, kDark);
    return card;
}

void BuildRow(platform::GameObject& root, const LeaderboardArt& art) {
    auto& rect = root.AddComponent<RectTransform>();
    // Anchor and pivot are both at the top centre, so LateUpdate can place a row with a plain
    // offset from the top of the container.
    rect.SetAnchors(kTop, kTop);
    rect.SetPivot(kTop);
    rect.SetSizeDelta({kRowWidth, kRowHeight - 8.0f});
    auto& row = root.AddComponent<QvLeaderBoardDataRow>();
    row.rowBg = Image(rect, art.nonUserRow);
    Transform& t = root.GetTransform();
    auto label = [&](const char* name, float x, float width, platform::TextAnchor alignment) -> platform::Text& {
        return Label(Rect(name, t, {0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {width, kRowHeight - 8.0f}), "", 44, kDark, alignment);
    };
    // The columns run from the left edge without overlap: rank 24 to 144, gender 150 to 210, name
    // 230 to 610, score icon 620 to 676, score 690 to 840, inside a width of 860. Widening one
    // means moving those after it.
    row.userRank = label("Rank", 24.0f, 120.0f, platform::TextAnchor::MiddleLeft);
    row.genderIcon = Image(Rect("Gender", t, {0.0f, 0.5f}, {0.0f, 0.5f}, {150.0f, 0.0f}, {60.0f, 60.0f}), art.female);
    row.userName = label("Name", 230.0f, 380.0f, platform::TextAnchor::MiddleLeft);
    row.userScoreIcon = Image(Rect("ScoreIcon", t, {0.0f, 0.5f}, {0.0f, 0.5f}, {620.0f, 0.0f}, {56.0f, 56.0f}), art.noFirstRankScore);
    row.userScore = label("Score", 690.0f, 150.0f, platform::TextAnchor::MiddleRight);
    row.userRowSprite = art.userRow;
    row.nonUserRowSprite = art.nonUserRow;
    row.firstRankScoreSprite = art.firstRankScore;
    row.noFirstRankScoreSprite = art.noFirstRankScore;
    row.maleSprite = art.male;
    row.femaleSprite = art.female;
}

platform::Ref<QvUserData> BuildProfile(Transform& parent, const LeaderboardArt& art, LeaderboardScreens& out) {
    auto& card = Card("profilePanel", parent, art, 1100.0f, "YOUR PROFILE");
    Transform& c = card.GetTransform();
    // The components go on the full-screen panel and not on the card, so they are switched on and
    // off together with the dimming layer.
    platform::GameObject& panelObject = card.GetTransform().GetParent()->GetGameObject();
    auto& profile = panelObject.AddComponent<QvUserData>();

    Label(Rect("NameCaption", c, kTop, kTop, {0.0f, 190.0f}, {860.0f, 70.0f}), "NAME (LETTERS ONLY)", 44, kDark);
    auto& fieldRect = Rect("UsernameInput", c, kTop, kTop, {0.0f, 270.0f}, {860.0f, 130.0f});
    platform::Button::AddWithFace(fieldRect, art.button);
    auto& fieldLabel = Rect("Text", fieldRect.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {820.0f, 120.0f});
    auto& field = fieldRect.GetGameObject().AddComponent<platform::TextField>();
    field.label = Label(fieldLabel, "", 60, kDark, platform::TextAnchor::MiddleLeft);

    auto& username = panelObject.AddComponent<QvUsernameSelection>();
    auto& message = Label(Rect("UsernameMessage", c, kTop, kTop, {0.0f, 420.0f}, {900.0f, 70.0f}), "", 40, kWarning);
    message.GetGameObject().SetActive(false);
    username.infoText = message;
    platform::Ref<QvUsernameSelection> usernameRef(username);
    // Captures a Ref and not the component itself, so a text change that arrives after the
    // component is gone does nothing.
    field.onValueChanged = [usernameRef](const std::string& text) {
        if (QvUsernameSelection* u = usernameRef.Get()) u->SetUsername(text);
    };

    auto& gender = panelObject.AddComponent<QvGenderSelection>();
    // Each marker shares its button's centre but is 330 by 190 against 300 by 160, so 15 units
    // stick out on every side as a frame. Markers start hidden.
    auto marker = [&](const char* name, float x) -> platform::GameObject& {
        auto& rect = Rect(name, c, kTop, kCentre, {x, 600.0f}, {330.0f, 190.0f});
        Image(rect, art.selection, glm::vec4(0.3f, 0.8f, 0.4f, 1.0f));
        rect.GetGameObject().SetActive(false);
        return rect.GetGameObject();
    };
    gender.maleSelection = marker("MaleSelected", -190.0f);
    gender.femaleSelection = marker("FemaleSelected", 190.0f);
    auto& male = FrameworkButton<QvGenderSelectionButton>("MaleButton", c, {-190.0f, 600.0f}, {300.0f, 160.0f}, art,
                                                          glm::vec4(0.3f, 0.5f, 0.95f, 1.0f), "MALE");
    male.SelectGender = Gender::Male;
    auto& female = FrameworkButton<QvGenderSelectionButton>("FemaleButton", c, {190.0f, 600.0f}, {300.0f, 160.0f}, art,
                                                            glm::vec4(0.9f, 0.4f, 0.65f, 1.0f), "FEMALE");
    female.SelectGender = Gender::Female;

    auto& submit = FrameworkButton<QvUserDataSubmitButton>("SubmitButton", c, {0.0f, 900.0f}, {560.0f, 150.0f}, art,
                                                           glm::vec4(0.25f, 0.7f, 0.35f, 1.0f), "SUBMIT");
    // Submit starts out not clickable; the profile component receives the button so that it can
    // reach it later.
    submit.GetGameObject().GetComponent<platform::Button>()->SetInteractable(false);
    profile.submitButton = submit;
    panelObject.SetActive(false);
    // These two references leave through the out parameter, since the return value carries only
    // the profile.
    out.username = usernameRef;
    out.usernameInput = field;
    return profile;
}

platform::Ref<QvLeaderBoard> BuildBoard(Transform& parent, const LeaderboardArt& art) {
    auto& card = Card("leaderboardPanel", parent, art, 1640.0f, "LEADERBOARD");
    Transform& c = card.GetTransform();
    platform::GameObject& panelObject = card.GetTransform().GetParent()->GetGameObject();
    auto& board = panelObject.AddComponent<QvLeaderBoard>();
    // Tall enough for exactly kVisibleRows rows, the number LateUpdate shows. Centred in the 980
    // wide card, the 860 width leaves 60 on each side.
    auto& rows = Rect("LeaderboardRows", c, kTop, kTop, {0.0f, 170.0f}, {kRowWidth, kRowHeight * QvLeaderBoardRowWindow::kVisibleRows});
    board.contentRt = rows;
    // The board knows its rows only by this key, which must be the one registered in
    // BuildLeaderboardScreens.
    board.leaderBoardDataRowTemplate = platform::Template{kLeaderboardRowTemplate};
    auto& loading = Rect("LeaderboardLoading", c, kTop, kTop, {0.0f, 600.0f}, {800.0f, 100.0f});
    Label(loading, "LOADING...", 56, kDark);
    board.loading = loading.GetGameObject();
    loading.GetGameObject().SetActive(false);
    auto& close = FrameworkButton<Flow::QvLeaderboardButton>("LeaderboardCloseButton", c, {0.0f, 1520.0f}, {480.0f, 140.0f},
                                                             art, glm::vec4(0.55f, 0.57f, 0.62f, 1.0f), "CLOSE");
    // Marks this leaderboard button as one that closes.
    close.ActivationType = Core::QvConstants::Enums::ActivationType::Disable;
    // Sits on the panel object, so its LateUpdate runs only while the board is active.
    auto& window = panelObject.AddComponent<QvLeaderBoardRowWindow>();
    window.board = board;
    panelObject.SetActive(false);
    return board;
}

}  // namespace

LeaderboardScreens BuildLeaderboardScreens(Transform& parent, const LeaderboardArt& art) {
    // The art is captured by value because the builder is stored and runs later, when the caller's
    // object may no longer exist.
    platform::Engine::Current().Templates().Register(kLeaderboardRowTemplate,
                                                     [art](platform::GameObject& root) { BuildRow(root, art); });
    LeaderboardScreens out;
    out.board = BuildBoard(parent, art);
    out.profile = BuildProfile(parent, art, out);
    return out;
}

// Runs after the ordinary updates of the frame, so it works on the rows as those updates left
// them.
void QvLeaderBoardRowWindow::LateUpdate() {
    QvLeaderBoard* panel = board.Get();
    if (!panel) return;
    const auto& rows = panel->Rows();
    const int filled = static_cast<int>(panel->FilledRowCount());
    int own = -1;
    // Only filled rows are searched, so a leftover user mark on an unfilled row is not taken. This
    // relies on the filled count never exceeding the number of rows. If several rows match, the
    // last one counts.
    for (int i = 0; i < filled; ++i)
        if (QvLeaderBoardDataRow* row = rows[static_cast<std::size_t>(i)].Get(); row && row->IsUserRow()) own = i;
    // Moves the window just far enough to make the user's row the last one visible. If
    // kVisibleRows were 10, own 14 would give first 5 and show rows 5 to 14, while own 7, or -1
    // for no user row, would keep first at 0.
    const int first = own >= kVisibleRows ? own - kVisibleRows + 1 : 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        QvLeaderBoardDataRow* row = rows[static_cast<std::size_t>(i)].Get();
        if (!row) continue;
        const bool shown = i >= first && i < first + kVisibleRows;
        // Touches the active state only when it changes, as this runs every frame.
        if (row->GetGameObject().IsActiveSelf() != shown) row->GetGameObject().SetActive(shown);
        // Positions count from the window's first row: with first 5, row 5 sits at 0 and row 7 at
        // 168. Hidden rows are placed too, those before the window at negative offsets.
        if (auto* rect = row->GetGameObject().GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0.0f, static_cast<float>(i - first) * kRowHeight});
    }
}

}  // namespace Quorvel::Systems::Leaderboard
