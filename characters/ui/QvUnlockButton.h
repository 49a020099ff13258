#pragma once
// Buy buttons: a press pays with the framework's points, or counts one more watched advertisement,
// and only when that succeeds raises the press, which the character manager answers by unlocking
// the target. The advertisements still to watch are stored through the manager's sync, so they
// survive a restart.

#include "characters/data/QvCharacterDataSo.h"
#include "kit/ui/QvCostText.h"
#include "kit/ui/QvUIButton.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace Quorvel::Characters {

/// What a buy button takes.
enum class QvUnlockMedium : std::int32_t { Points = 0, WatchAds = 1 };

class QvUnlockButton : public UI::QvUIButton {
public:
    QvUnlockMedium UnlockMedium = QvUnlockMedium::Points;
    int Cost = 0;
    int AdCount = 0;
    platform::Ref<UI::QvCostText> costText;     ///< optional
    platform::Ref<UI::QvCostText> adCountText;  ///< optional
    bool enableEditorLogs = true;

    /// Pays Cost from the framework's points; false (and nothing paid) when they are short.
    virtual bool UnlockWithPoints();
    /// One advertisement watched: true once none is left to watch.
    virtual bool UnlockWithAds() = 0;
    virtual void SetAdCount(int count);
    virtual void SetCost(int cost);
    virtual void UpdateCostText();
    virtual void UpdateAdCountText();

    /// The press: pay or count, then raise it on success.
    void Execute() override;

protected:
    template <class... Args>
    void EditorLog(std::string_view format, Args&&... args);
};

/// Buys a character (the loaded one when none is set).
class QvCharacterBuyButton : public QvUnlockButton {
public:
    bool AutoSelectOnUnlock = false;
    QvCharacterDataSo* CharacterToBuy = nullptr;
    bool UnlockWithAds() override;
};

/// Buys an add-on (the loaded one when none is set).
class QvCharacterAddonBuyButton : public QvUnlockButton {
public:
    bool AutoSelectOnUnlock = true;
    QvCharacterAddonSo* CharacterAddonToBuy = nullptr;
    bool UnlockWithAds() override;
};

}  // namespace Quorvel::Characters
