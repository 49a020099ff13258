/*
 * Checks how character definitions are read from files, how stored state is laid over them, and
 * how selecting and unlocking write that state back. Tests prepare definition files or stored text
 * first and start the manager afterwards, since the start reads both. Changes are made either on
 * the manager or through events, and are checked on the definitions and in the stored JSON. The
 * last tests cover what a development run logs and restores.
 */
#include "characters/manager/QvCharacterRecords.h"
#include "framework/core/QvDevelopment.h"
#include "framework/core/QvJsonHelper.h"
#include "framework/events/QvEventManager.h"
#include "platform/log/Log.h"
#include "tests/characters/CharacterTestSupport.h"

#include <gmock/gmock.h>

namespace Quorvel::Tests {
namespace {

using Characters::QvCharacterAddonSo;
using Characters::QvCharacterDataSo;
using Characters::StoredCharacter;
using Events::QvCharacterAddonsType;
using Events::QvCharacterManagerEvent;

std::vector<StoredCharacter> Records(const std::string& text) {
    auto records = Core::QvJsonHelper::FromJson<StoredCharacter>(text);
    // Text that does not parse fails the test and shows itself in the message. The empty list
    // returned then stops callers at their size check, before they index into it.
    EXPECT_TRUE(records.has_value()) << text;
    return records.value_or(std::vector<StoredCharacter>{});
}

int SelectedCount(const std::vector<StoredCharacter>& records) {
    int count = 0;
    for (const StoredCharacter& r : records) count += r.IsSelected ? 1 : 0;
    return count;
}

TEST_F(CharacterTest, LibraryReadsEveryGoodFileAndNamesTheBadOnes) {
    // Three kinds of bad file: an unknown add-on kind, an id of the wrong type, and a character
    // that names an add-on nobody defined. Each must be logged with its file name.
    folder.Addon("Broken", R"({"AddonType":"Cape","Id":4})");
    folder.Addon("Wrong Type", R"({"AddonType":"Hat","Id":"five"})");
    folder.Character("Character 9", R"({"Id":9,"CharacterAddons":["No Such Addon"]})");
    platform::CaptureLog log;
    Characters::QvCharacterLibrary& library = Library();
    // Character 9 is left out and the three good characters are still read, so one bad file does
    // not spoil the rest.
    EXPECT_EQ(library.Characters().size(), 3u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Broken.json: AddonType"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Wrong Type.json"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Character 9.json: CharacterAddons[0]"));

    // Kind defaults under what the file says.
    const QvCharacterAddonSo* hair = AddonOf(QvCharacterAddonsType::Hair, 1);
    // Hair asks for two ads and belongs to a character, while glasses ask for one and are
    // universal.
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->AdCountToUnlock(), 2);
    EXPECT_FALSE(hair->UniversalAddon());
    const QvCharacterAddonSo* glasses = AddonOf(QvCharacterAddonsType::Glasses, 1);
    ASSERT_NE(glasses, nullptr);
    EXPECT_TRUE(glasses->UniversalAddon());
    EXPECT_EQ(glasses->AdCountToUnlock(), 1);
    EXPECT_EQ(AddonOf(QvCharacterAddonsType::Hat, 1)->Character(), CharacterById(1));
    // The cast gives null if the library built torso 2 as a plain add-on, without the torso's own
    // fields.
    auto* robe = dynamic_cast<const Characters::QvCharacterTorsoAddonSo*>(AddonOf(QvCharacterAddonsType::Torso, 2));
    ASSERT_NE(robe, nullptr);
    EXPECT_TRUE(robe->IsFullTorso);
    EXPECT_THAT(robe->AddonsToDisableOnFullTorso, ::testing::ElementsAre(QvCharacterAddonsType::Legs));
}

TEST_F(CharacterTest, FirstRunSelectsAndUnlocksTheFirstCharacterAndStoresEveryRecord) {
    // Replaces the usual file before the start, so the unlock and the selection found below must
    // come from the first run and not from the file.
    folder.Character("Character 1", R"({"Id":1,"CharacterAddons":["Hat Cap"]})");  // authored locked, not selected
    Characters::QvCharacterManager& manager = StartManager();
    std::vector<StoredCharacter> records = Records(Stored());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].IsSelected);
    EXPECT_FALSE(records[0].IsLocked);
    EXPECT_EQ(SelectedCount(records), 1);
    EXPECT_TRUE(records[1].IsLocked);
    ASSERT_EQ(records[0].CharacterAddons.size(), 1u);
    EXPECT_EQ(records[0].CharacterAddons[0].AddonType, "Hat");
    // It becomes the selected player at the next sync.
    manager.SyncData();
    EXPECT_EQ(manager.SelectedPlayerData, CharacterById(1));
}

TEST_F(CharacterTest, TwoStoredSelectionsKeepTheFirstDefinitionInOrder) {
    // Characters 2 and 3 are both stored as selected, and 2 as locked too. The first in definition
    // order wins: 2 keeps the selection and is unlocked, 3 loses it, and the store is rewritten to
    // match.
    platform::StoredSettings::SetString(
        "QvAllCharactersData",
        R"({"items":[{"Id":1,"IsLocked":false,"IsSelected":false},{"Id":2,"IsLocked":true,"IsSelected":true},)"
        R"({"Id":3,"IsLocked":false,"IsSelected":true}]})");
    Characters::QvCharacterManager& manager = StartManager();
    EXPECT_EQ(manager.SelectedPlayerData, CharacterById(2));
    EXPECT_FALSE(CharacterById(2)->CharacterData.IsLocked) << "the selected character is always unlocked";
    std::vector<StoredCharacter> records = Records(Stored());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[1].IsSelected);
    EXPECT_FALSE(records[2].IsSelected);
}

TEST_F(CharacterTest, UnreadableOrUnknownStoredRecordsAreSkippedAndTheNextSyncWritesSoundText) {
    struct Case {
        const char* stored;
        const char* logged;
    };
    // The damage moves inward case by case: text that is no JSON, a character without a
    // definition, and a known character with an unknown add-on. Each has to leave a message that
    // names the problem.
    for (const Case& c : {Case{"{not json", "cannot be read"},
                          Case{R"({"items":[{"Id":7,"IsSelected":true}]})", "stored character 7"},
                          Case{R"({"items":[{"Id":1,"IsSelected":true,"CharacterAddons":[{"AddonType":"Hat","Id":42}]}]})",
                               "add-on Hat 42"}}) {
        SCOPED_TRACE(c.stored);
        platform::StoredSettings::SetString("QvAllCharactersData", c.stored);
        platform::CaptureLog log;
        // Puts the definitions back to what the files say, so that nothing from the previous case
        // shows up in this one.
        Library().ResetToAuthored();
        Characters::QvCharacterManager::Instance().LoadData();
        EXPECT_TRUE(log.Contains(c.logged));
        // Loading alone has already replaced the stored text with three sound records. Character 1
        // ends up selected even in the first two cases, where the text held no usable selection.
        std::vector<StoredCharacter> records = Records(Stored());
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(SelectedCount(records), 1);
        EXPECT_TRUE(records[0].IsSelected);
    }
}

TEST_F(CharacterTest, SelectCharacterWithoutANameActsOnTheCharacterTheSharedRecordStillHolds) {
    Characters::QvCharacterManager& manager = StartManager();
    CharacterById(3)->UnlockCharacter();
    // Goes through the event, which leaves character 3 in the shared record; the calls made on the
    // manager below do not change that record.
    QvCharacterManagerEvent::SelectCharacter(CharacterById(3));
    EXPECT_EQ(manager.SelectedPlayerData, CharacterById(3));
    manager.SelectCharacter(CharacterById(1));  // straight to the manager: the record still names 3
    manager.LoadCharacter(CharacterById(2), false);
    // At this point 1 is selected, 2 is loaded and the shared record names 3, so the result tells
    // which of the three the event without a name uses.
    QvCharacterManagerEvent::SelectCharacter();
    EXPECT_EQ(manager.SelectedPlayerData, CharacterById(3)) << "not the loaded character 2";
    EXPECT_EQ(SelectedCount(Records(Stored())), 1);
}

TEST_F(CharacterTest, SelectingAnAddonOfAKindTheCharacterLacksStoresNothing) {
    Characters::QvCharacterManager& manager = StartManager();
    manager.LoadCharacter(CharacterById(2), false);
    // Any sync would overwrite this marker, so finding it unchanged proves that nothing was
    // stored.
    platform::StoredSettings::SetString("QvAllCharactersData", "marker");
    manager.SelectCharacterAddon(AddonOf(QvCharacterAddonsType::Hair, 1));
    EXPECT_EQ(Stored(), "marker");
}

TEST_F(CharacterTest, SelectingAnAddonDeselectsItsKindAndSurvivesARestart) {
    Characters::QvCharacterManager& manager = StartManager();
    QvCharacterManagerEvent::LoadCharacter(CharacterById(1), false);
    QvCharacterAddonSo* cap = AddonOf(QvCharacterAddonsType::Hat, 1);
    QvCharacterManagerEvent::UnlockAddon(cap, true);
    EXPECT_TRUE(CharacterById(1)->IsSelectedAddon(cap));
    EXPECT_FALSE(CharacterById(1)->IsSelectedAddon(AddonOf(QvCharacterAddonsType::Hat, 0)));
    EXPECT_EQ(CharacterById(1)->GetSelectedAddon(QvCharacterAddonsType::Hat), cap);

    // A new start reads the files again and puts the stored state on top.
    Library().ResetToAuthored();
    // Locked again, so the unlock found after LoadData can only come from the store. The pointer
    // cap is still used after the reset, which therefore has to restore add-ons in place and not
    // create new ones.
    EXPECT_TRUE(cap->IsLocked());
    manager.LoadData();
    EXPECT_FALSE(cap->IsLocked());
    EXPECT_EQ(CharacterById(1)->GetSelectedAddon(QvCharacterAddonsType::Hat), cap);
}

TEST_F(CharacterTest, AUniversalAddonUnlocksForEveryCharacterThatWearsIt) {
    StartManager();
    QvCharacterAddonSo* glasses = AddonOf(QvCharacterAddonsType::Glasses, 1);
    // No character is loaded here and the false asks for no selection; the unlock still reaches
    // both characters that have the glasses.
    QvCharacterManagerEvent::UnlockAddon(glasses, false);
    EXPECT_FALSE(CharacterById(1)->IsLockedAddon(glasses));
    EXPECT_FALSE(CharacterById(2)->IsLockedAddon(glasses));
    EXPECT_TRUE(CharacterById(3)->IsLockedAddon(glasses)) << "a character without it counts it as locked";
}

TEST_F(CharacterTest, LoadAddonDataLoadsTheSelectedAddonOrSelectsTheFirst) {
    Characters::QvCharacterManager& manager = StartManager();
    manager.LoadCharacter(CharacterById(1), false);
    // Hat 0 is already selected for character 1, so it is simply loaded and no selection has to
    // change.
    manager.LoadAddonData(QvCharacterAddonsType::Hat);
    EXPECT_EQ(manager.LoadedCharacterAddon(), AddonOf(QvCharacterAddonsType::Hat, 0));

    // Character 2's only hat is locked and not selected: it is selected, unlocked and loaded.
    manager.LoadCharacter(CharacterById(2), false);
    manager.LoadAddonData(QvCharacterAddonsType::Hat);
    QvCharacterAddonSo* helmet = AddonOf(QvCharacterAddonsType::Hat, 3);
    EXPECT_EQ(manager.LoadedCharacterAddon(), helmet);
    EXPECT_TRUE(helmet->IsSelected());
    EXPECT_FALSE(helmet->IsLocked());

    platform::CaptureLog log;
    // Character 2 has no hair, so the helmet loaded before stays the loaded add-on.
    manager.LoadAddonData(QvCharacterAddonsType::Hair);
    EXPECT_EQ(manager.LoadedCharacterAddon(), helmet) << "a kind the character lacks loads nothing";
}

TEST_F(CharacterTest, EverySyncAsksTheInterfaceToRefresh) {
    struct Recorder : Events::IQvEventListener<QvCharacterManagerEvent> {
        std::vector<Events::QvCharacterManagerEvents> kinds;
        void OnQvEvent(QvCharacterManagerEvent e) override { kinds.push_back(e.Event); }
    } recorder;
    Characters::QvCharacterManager& manager = StartManager();
    // Added after the start so that events raised while starting are not recorded, and removed
    // again before the local recorder goes away. The match is exact: one sync raises one refresh
    // and nothing else.
    Events::QvEventManager::AddListener<QvCharacterManagerEvent>(&recorder);
    manager.SyncData();
    Events::QvEventManager::RemoveListener<QvCharacterManagerEvent>(&recorder);
    EXPECT_THAT(recorder.kinds, ::testing::ElementsAre(Events::QvCharacterManagerEvents::RefreshUI));
}

}  // namespace
}  // namespace Quorvel::Tests

namespace Quorvel::Tests {
namespace {

class DevelopmentRunCharacterTest : public CharacterTest {
protected:
    // The setting is shared by the whole process. It is switched on before a test starts the
    // manager, and off again so that later tests run as a player's run.
    DevelopmentRunCharacterTest() { Core::SetDevelopmentRun(true); }
    ~DevelopmentRunCharacterTest() override { Core::SetDevelopmentRun(false); }
};

TEST_F(DevelopmentRunCharacterTest, LogsItsWorkAndPutsTheDefinitionsBackWhenDisabled) {
    // Capturing begins before the start, because the first sync line is written while the manager
    // starts.
    platform::CaptureLog log;
    Characters::QvCharacterManager& manager = StartManager();
    EXPECT_TRUE(log.Contains("Data Synced => {\"items\":["));
    Events::QvCharacterManagerEvent::UnlockCharacter(CharacterById(2), true);
    EXPECT_TRUE(log.Contains("Selected Player => : 2"));
    EXPECT_FALSE(CharacterById(2)->CharacterData.IsLocked);
    // Disabling the manager undoes the unlock made above: character 2 is authored locked and has
    // to be locked again.
    manager.SetEnabled(false);
    EXPECT_TRUE(CharacterById(2)->CharacterData.IsLocked) << "a development run leaves the definitions as authored";
}

TEST_F(CharacterTest, PlayersRunsWriteNoLogLines) {
    platform::CaptureLog log;
    StartManager();
    // No add-on has been loaded, so this selection has nothing to act on; in a player's run even
    // that must stay silent.
    Events::QvCharacterManagerEvent::SelectAddon();
    EXPECT_FALSE(log.Contains("Data Synced"));
    EXPECT_FALSE(log.Contains("No Addon Is Loaded"));
}

}  // namespace
}  // namespace Quorvel::Tests
