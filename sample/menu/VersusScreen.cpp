#include "sample/menu/Screens.h"

#include "characters/manager/QvCharacterManager.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/versus/QvVersusScreenManager.h"
#include "platform/ui/UiImage.h"
#include "sample/SampleGame.h"
#include "sample/SampleUi.h"

#include <array>

namespace sample::menu {

using namespace ui;
using Quorvel::Events::QvVersusScreenManagerEvent;
using Quorvel::Events::QvVersusScreenManagerEvents;

namespace {

// One opponent per level: the target kind the level sends, in its colour.
struct Opponent {
    const char* name;
    glm::u8vec4 colour;
};
constexpr std::array<Opponent, kLevelCount> kOpponents{{
    {"THE DUMMIES", {220, 90, 70, 255}},
    {"THE RUNNERS", {240, 160, 40, 255}},
    {"THE SWARM", {200, 60, 140, 255}},
}};

// The flow only shows and hides the versus screen; which two sides it shows is the game's to say.
// When the screen opens, this names the player's selected character and the level's opponent.
class VersusCast final : public platform::Component,
                         public Quorvel::Events::IQvEventListener<QvVersusScreenManagerEvent> {
public:
    int opponentId = 1;

    void OnEnable() override { _connections.Listen<QvVersusScreenManagerEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(QvVersusScreenManagerEvent e) override {
        if (e.Event != QvVersusScreenManagerEvents::Enable) return;
        QvVersusScreenManagerEvent::EnablePlayerObject(Quorvel::Characters::QvCharacterManager::Instance().SelectedPlayerData);
        QvVersusScreenManagerEvent::EnableOpponentObject(opponentId);
    }

private:
    Quorvel::Core::QvSubscriptions _connections;
};

// A side of the screen: a big icon and a name under it, hidden until the manager picks it.
platform::GameObject& Side(const std::string& name, platform::Transform& parent, float y, const platform::Sprite& icon,
                           const std::string& caption) {
    auto& rect = Rect(name, parent, kTopCentre, kCentre, {0.0f, y}, {900.0f, 520.0f});
    Image(Rect("Icon", rect.GetTransform(), kTopCentre, kTopCentre, {0.0f, 0.0f}, {400.0f, 400.0f}), icon);
    Label(Rect("Name", rect.GetTransform(), kBottomCentre, kBottomCentre, {0.0f, 0.0f}, {900.0f, 100.0f}), caption, 72);
    rect.GetGameObject().SetActive(false);
    return rect.GetGameObject();
}

}  // namespace

void BuildVersusScreen(platform::Transform& canvas, int levelNumber) {
    auto& holder = Fill("versusScreen", canvas);
    Image(holder, White(), {0.08f, 0.09f, 0.18f, 1.0f});
    Label(Rect("Vs", holder.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {400.0f, 200.0f}), "VS", 160, kGold);

    auto& manager = platform::GameObject::Create("VersusScreenManager", canvas).AddComponent<Quorvel::Versus::QvVersusScreenManager>();
    manager.versusScreenHolder = holder.GetGameObject();
    for (Quorvel::Characters::QvCharacterDataSo* character : Quorvel::Characters::QvCharacterManager::Instance().charactersData) {
        const std::string id = std::to_string(character->CharacterData.Id);
        platform::GameObject& side = Side("Player:" + id, holder.GetTransform(), 560.0f, character->CharacterData.Icon, "YOU");
        manager.playersData.push_back({character, side});
    }
    for (std::size_t i = 0; i < kOpponents.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        platform::GameObject& side = Side("Opponent:" + std::to_string(id), holder.GetTransform(), 1380.0f, Disc(kOpponents[i].colour),
                                          kOpponents[i].name);
        manager.opponentData.push_back({id, side});
    }
    // Levels past the last repeat earlier ones; their opponents come round again.
    manager.GetGameObject().AddComponent<VersusCast>().opponentId = (levelNumber - 1) % kLevelCount + 1;
    holder.GetGameObject().SetActive(false);
}

}  // namespace sample::menu
