#pragma once
// The versus screen: shown and hidden by the framework's level flow, with the player's character
// and the opponent picked by the records of QvVersusScreenManagerEvent while it is enabled.
// Characters match by identity of their definition, opponents by id; a miss hides them all.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Quorvel::Versus {

struct QvCharacterDataToObject {
    Characters::QvCharacterDataSo* Data = nullptr;  ///< a character definition (lives for the process)
    platform::Ref<platform::GameObject> Object;    ///< shown for that character
};

struct QvIntIdToObject {
    std::int32_t Id = 0;
    platform::Ref<platform::GameObject> Object;  ///< shown for that opponent
};

class QvVersusScreenManager : public platform::Component,
                              public Events::IQvEventListener<Events::QvVersusScreenManagerEvent> {
public:
    platform::Ref<platform::GameObject> versusScreenHolder;
    std::vector<QvCharacterDataToObject> playersData;
    std::vector<QvIntIdToObject> opponentData;

    void OnQvEvent(Events::QvVersusScreenManagerEvent e) override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void EnablePlayerObject(const Characters::QvCharacterDataSo* data);
    virtual void EnableOpponentObject(std::int32_t id);
    virtual void EnableVsScreen();
    virtual void DisableVsScreen();

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Versus
