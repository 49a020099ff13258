/*
 * Tests SettingsStore through its public calls and checks the result from outside: a second store
 * on the same file, a raw SQLite connection, the captured log, or the bytes on disk. Most tests
 * build on SettingsStoreFile, which gives each its own temporary folder; helpers plant a file in a
 * chosen state there, and the store then opens it. A store closes when its unique_ptr goes away,
 * so inner blocks mark where a file must be closed before it is reopened or changed. The scripts
 * in kFramesOfWrites serve two suites, which compare the store under test with an in-memory one.
 * Tests that arm StoreFaults reset it before they open the file again.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/storage/StoreFaults.h"
#include "support/ScratchDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SettingsStore;

// Owns a folder on disk for as long as it lives. It is handed around by reference, because the
// destructor of a copy would remove the folder while the original still uses it.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // The process id keeps test processes running side by side apart, and the random number
        // separates the folders made within one process.
        m_path = std::filesystem::temp_directory_path() /
                 ("tarnhold-settings-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        // Deleting entries needs write and search permission on the folder, so the owner's rights
        // are put back first. Both calls take an error_code, since an exception leaving a
        // destructor would end the test run.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Returns the databases the store has set aside in this folder. A moved database may bring its
// -wal and -shm companions along under the same marker; leaving them out makes one damaged file
// count as one. The folder must exist, because the iterator throws otherwise, and subfolders are
// not searched.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not a failure.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a connection of its own, past the store. SQLite creates a missing file but not a
// missing folder, so callers create the parent first. The ASSERT macros need a void function, and
// a failure here leaves this helper without stopping the test that called it.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite and has to be copied before it is freed. The result code is
    // checked last, so that a failing statement still closes the connection.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first column of the first row, or -1 if the statement cannot be prepared or yields no
// row. It uses EXPECT because ASSERT cannot be used in a function that returns a value. Finalizing
// a null statement is a harmless no-op, so the failure path needs no branch.
std::int64_t RawPragma(const std::filesystem::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::int64_t out = -1;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        out = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class SettingsStoreFile : public ::testing::Test {
protected:
    // The fixture does not create "nested". Tests that go straight to Open thereby check that the
    // store makes the folder itself, while tests that plant a file first must create it.
    std::filesystem::path File() const { return m_folder.Path() / "nested" / "settings.db"; }
    TempFolder m_folder;
};

TEST_F(SettingsStoreFile, ValuesSurviveReopeningAndFoldersAreCreated) {
    // The length is given because the constructor without it would stop at the NUL and yield just
    // "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->File(), File());
        store->SetInt("Storage Cash", 1500);
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetFloat("volume", 0.1f);
        store->SetFloat("inf", std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("TilesData", R"({"items":[{"tileId":2}]})");
        store->SetString("empty", "");
        store->SetString("nul", withNul);
        store->SetString("ключ ü", "värde");
        store->SetInt("overwritten", 1);
        store->SetInt("overwritten", 2);
    }
    EXPECT_TRUE(std::filesystem::exists(File()));
    auto store = SettingsStore::Open(File());
    EXPECT_EQ(store->GetInt("Storage Cash"), 1500);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    // An exact comparison is right here: SQLite holds reals as doubles, and a float widened to
    // double and narrowed again is unchanged, even for 0.1f.
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
    // SQLite turns a bound NaN into NULL, so this value is easily lost on the way. The default of
    // 1.0f is not NaN, which means a lost value would fail the check.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetString("TilesData"), R"({"items":[{"tileId":2}]})");
    EXPECT_TRUE(store->HasKey("empty"));
    // The default differs from the stored value, so an empty string that was saved can be told
    // from a missing key.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("ключ ü"), "värde");
    EXPECT_EQ(store->GetInt("overwritten"), 2);
    EXPECT_EQ(RawPragma(File(), "PRAGMA application_id;"), SettingsStore::kApplicationId);
    EXPECT_EQ(RawPragma(File(), "PRAGMA user_version;"), SettingsStore::kSchemaVersion);
}

TEST_F(SettingsStoreFile, TwoStoresOnOneFileSeeEachOthersWrites) {
    auto a = SettingsStore::Open(File());
    auto b = SettingsStore::Open(File());
    // This read comes before the write on purpose: if b remembered that the key was missing, the
    // read after a's write would still give 1 instead of 7.
    EXPECT_EQ(b->GetInt("level", 1), 1);
    a->SetInt("level", 7);
    EXPECT_EQ(b->GetInt("level", 1), 7);
    b->DeleteKey("level");
    EXPECT_FALSE(a->HasKey("level"));
}

// The write must be in the file (not in a cache or an open transaction) the moment SetInt returns.
TEST_F(SettingsStoreFile, WriteSurvivesTheProcessBeingKilledRightAfterTheCall) {
    std::filesystem::create_directories(File().parent_path());
    constexpr int kWrites = 40;
    // The child sends one byte through this pipe after its last write, so the parent knows when to
    // kill it without guessing at a delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block. Returning would run the rest of the test and the
    // fixture's destructor twice, deleting the folder under the parent; hence _exit on failure and
    // the endless pause otherwise.
    if (child == 0) {
        close(ready[0]);
        platform::Log::SetEnabled(false);
        auto store = SettingsStore::Open(File());
        for (int i = 1; i <= kWrites; ++i) {
            store->SetInt("Storage Cash", i);
            store->SetString("TilesData", "layout " + std::to_string(i));
        }
        char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and the assertion fail. Left open, the read would block forever.
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    // SIGKILL cannot be caught, so no destructor runs in the child and closing the store cannot be
    // what brings the values to disk.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // Shows that the child was still waiting when the signal came and had not left through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = SettingsStore::Open(File());
    EXPECT_EQ(store->GetInt("Storage Cash"), kWrites);
    EXPECT_EQ(store->GetString("TilesData"), "layout " + std::to_string(kWrites));
}

// One kind of file the store must refuse. The name also becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct BadFile {
    const char* name;
    void (*make)(const std::filesystem::path&);
    const char* reason;  // part of the log line
};

void WriteGarbage(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << "this is not a database, just some bytes\x01\x02\xff";
}
// A sound SQLite database, but without the application id and without a settings table.
void WriteForeignDatabase(const std::filesystem::path& file) {
    RawExec(file, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1);");
}
// The table has the expected name, so it is the id that has to give this file away.
void WriteForeignAppId(const std::filesystem::path& file) {
    RawExec(file, "PRAGMA application_id = 12345; CREATE TABLE settings (key TEXT);");
}
// Version 99 stands for a schema above kSchemaVersion. This writer is not in the BadFile list,
// because such a file must stay where it is.
void WriteNewerSchema(const std::filesystem::path& file) {
    RawExec(file, "PRAGMA application_id = " + std::to_string(SettingsStore::kApplicationId) +
                      "; PRAGMA user_version = 99; CREATE TABLE future (x);");
}
// The id is right and the version is the lowest 32-bit integer, which is below any real schema and
// must not be taken for an old layout to migrate.
void WriteNegativeSchema(const std::filesystem::path& file) {
    RawExec(file, "PRAGMA application_id = " + std::to_string(SettingsStore::kApplicationId) +
                      "; PRAGMA user_version = -2147483648; CREATE TABLE settings (key TEXT);");
}
// Fills a real store with 400 values of 200 bytes, at least 80,000 bytes, so that the range
// overwritten below lies well inside the data. The inner block closes the store before the raw
// bytes go in.
void WriteDamagedPages(const std::filesystem::path& file) {
    {
        auto store = SettingsStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // Keep the header, trash the b-tree pages behind it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Writing starts at byte 4196 and runs for 8192 bytes, up to 12387. With pages of 4096 bytes
    // that hits page 2 from its byte 100, the whole of page 3 and the first 100 bytes of page 4,
    // while page 1 stays intact. Opening the stream for both in and out keeps the rest of the
    // file.
    f.seekp(4096 + 100);
    std::string junk(8192, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Gives a planted file the right id and version, so that it passes those two checks and has to be
// caught by what its table looks like or holds.
std::string OurHeader() {
    return "PRAGMA application_id = " + std::to_string(SettingsStore::kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(SettingsStore::kSchemaVersion) + ";";
}
// The third column is spelled with the digit one, so the table has the right name and number of
// columns but no column called value.
void WriteOtherColumns(const std::filesystem::path& file) {
    RawExec(file, OurHeader() + "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                "va1ue) WITHOUT ROWID; INSERT INTO settings VALUES ('key1', 0, 1);");
}
// Keys stored in descending order under a schema that says ascending: a listing finds them, a
// lookup by key does not, and only the full integrity check notices.
void WriteKeysOutOfOrder(const std::filesystem::path& file) {
    // The order of the statements matters. The rows must first be stored under DESC, as key2,
    // key1, key0; then writable_schema allows the schema text to be swapped without moving them.
    // RawExec closes the connection afterwards, so the store's own connection reads the swapped
    // text.
    RawExec(file, OurHeader() +
                      "CREATE TABLE settings (key TEXT NOT NULL, type INTEGER NOT NULL, value, PRIMARY KEY (key DESC)) "
                      "WITHOUT ROWID; INSERT INTO settings VALUES ('key0', 0, 0), ('key1', 0, 1), ('key2', 0, 2);"
                      "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE settings (key TEXT "
                      "PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name = 'settings';");
}

class SettingsStoreBadFile : public SettingsStoreFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsStoreBadFile, IsMovedAsideWithALogLineAndAFreshStoreWorks) {
    std::filesystem::create_directories(File().parent_path());
    GetParam().make(File());
    // Taken before the store sees the file, to show later that the file set aside is the same byte
    // for byte and nothing tried to mend it on the way.
    std::string original = ReadFile(File());

    platform::CaptureLog log;
    {
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        // Three of the planted files really contain key1, so a store that carried on with the old
        // table could be noticed here.
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("level", 3);
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "moved it to")) << GetParam().name;
    EXPECT_TRUE(log.Contains(GetParam().reason)) << GetParam().name;

    auto moved = MovedAside(File().parent_path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), original);
    EXPECT_EQ(SettingsStore::Open(File())->GetInt("level"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreBadFile,
    ::testing::Values(BadFile{"Garbage", WriteGarbage, "not a database"},
                      BadFile{"ForeignDatabase", WriteForeignDatabase, "not a settings store"},
                      BadFile{"ForeignAppId", WriteForeignAppId, "application_id 12345"},
                      BadFile{"NegativeSchema", WriteNegativeSchema, "impossible schema version -2147483648"},
                      BadFile{"DamagedPages", WriteDamagedPages, "integrity check"},
                      BadFile{"OtherColumns", WriteOtherColumns, "other columns"},
                      BadFile{"KeysOutOfOrder", WriteKeysOutOfOrder, "integrity check"}),
    [](const auto& info) { return std::string(info.param.name); });

// The temporary store from each Open is gone at the end of its statement, so the file is closed
// when garbage replaces it. If the second move reused the first name, it would overwrite that copy
// and the count would be 1.
TEST_F(SettingsStoreFile, TwoDamagedFilesInTheSameSecondGetDistinctNames) {
    std::filesystem::create_directories(File().parent_path());
    WriteGarbage(File());
    SettingsStore::Open(File());
    WriteGarbage(File());
    SettingsStore::Open(File());
    EXPECT_EQ(MovedAside(File().parent_path()).size(), 2u);
}

// The first layout had a prefs table with no type column, so the type must come from how SQLite
// stored each value: 250 as an integer, 0.5 as a real, 'Ada' as text. The NULL row fits none of
// these and is dropped, which is why Keys() lists three of the four.
TEST_F(SettingsStoreFile, MigratesTheFirstLayoutKeepingValuesAndTypes) {
    std::filesystem::create_directories(File().parent_path());
    RawExec(File(), "PRAGMA application_id = " + std::to_string(SettingsStore::kApplicationId) +
                        "; PRAGMA user_version = 1;"
                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                        "INSERT INTO prefs VALUES ('Storage Cash', 250), ('volume', 0.5), "
                        "('name', 'Ada'), ('gone', NULL);");
    {
        auto store = SettingsStore::Open(File());
        EXPECT_EQ(store->GetInt("Storage Cash"), 250);
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        EXPECT_EQ(store->GetString("name"), "Ada");
        // The default comes back because the migrated value is typed as an int; 250 must not be
        // readable as text.
        EXPECT_EQ(store->GetString("Storage Cash", "d"), "d");
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Storage Cash", "name", "volume"}));
    }
    EXPECT_EQ(RawPragma(File(), "PRAGMA user_version;"), SettingsStore::kSchemaVersion);
    EXPECT_TRUE(MovedAside(File().parent_path()).empty());
}

TEST_F(SettingsStoreFile, UnusableFolderFallsBackToMemoryWithoutTouchingAnything) {
    // A regular file in the folder's place makes creating the folder fail whatever rights the test
    // runs with, which taking away permissions would not do for root.
    std::filesystem::path blocker = m_folder.Path() / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    platform::CaptureLog log;
    auto store = SettingsStore::Open(blocker / "settings.db");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->File().empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "kept in memory"));
    store->SetInt("level", 4);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(ReadFile(blocker), "a file where a folder should be");

    // An empty path is accepted too and also gives a store that lives in memory.
    EXPECT_FALSE(SettingsStore::Open("")->IsPersistent());
}

TEST_F(SettingsStoreFile, AWriteTheFileRefusesPlaysOnInMemoryAndIsSavedOnARetry) {
    auto store = SettingsStore::Open(File());
    store->SetInt("level", 1);

    // Another connection holding the write lock past the busy timeout makes the write fail for real.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write
    // and leave the file free for the store.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::CaptureLog log;
    store->SetInt("level", 2);
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "writing 'level' failed"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "progress cannot be saved"));
    EXPECT_NE(store->SaveProblem().find("progress cannot be saved: "), std::string::npos);
    EXPECT_FALSE(store->RetrySaving());  // still locked
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A locked file is not a damaged one, so failing to write must not lead to it being moved
    // aside.
    EXPECT_TRUE(MovedAside(File().parent_path()).empty());
    EXPECT_EQ(SettingsStore::Open(File())->GetInt("level"), 1);

    // Written while the store is cut off from its file. The retry has to save this value as well
    // as the one whose write failed.
    store->SetInt("later", 3);
    ASSERT_TRUE(store->RetrySaving());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SaveProblem().empty());
    auto reopened = SettingsStore::Open(File());
    EXPECT_EQ(reopened->GetInt("level"), 2);
    EXPECT_EQ(reopened->GetInt("later"), 3);
}

// The writes of one frame reach the file together at the frame's end, or not at all.
TEST_F(SettingsStoreFile, AFramesWritesAreCommittedTogetherAtItsEnd) {
    auto store = SettingsStore::Open(File());
    store->SetInt("Storage Cash", 100);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        platform::Log::SetEnabled(false);
        store->OnFrameStart();
        store->SetInt("Storage Cash", 40);  // a purchase: coins, price and layout in one frame
        store->SetInt("AgentTowerPrice", 250);
        if (store->GetInt("Storage Cash") != 40) _exit(3);  // reads see the frame's writes
        char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    // The child was killed before OnFrameEnd, so the file must show neither write: the old 100 and
    // no price, not a mixture such as 40 coins with the price missing.
    auto after = SettingsStore::Open(File());
    EXPECT_EQ(after->GetInt("Storage Cash"), 100);
    EXPECT_FALSE(after->HasKey("AgentTowerPrice"));

    // The same frame again, this time finished. The other store sees nothing of it before
    // OnFrameEnd and both values after.
    store->OnFrameStart();
    store->SetInt("Storage Cash", 40);
    store->SetInt("AgentTowerPrice", 250);
    EXPECT_FALSE(after->HasKey("AgentTowerPrice"));
    store->OnFrameEnd();
    EXPECT_EQ(after->GetInt("Storage Cash"), 40);
    EXPECT_EQ(after->GetInt("AgentTowerPrice"), 250);
}

TEST_F(SettingsStoreFile, AFailedCommitKeepsTheFileAtTheLastFrameAndTheValuesInMemory) {
    platform::StoreFaults::Set({platform::StoreFaults::Kind::Count});
    auto store = SettingsStore::Open(File());
    store->SetInt("Storage Cash", 100);
    store->OnFrameStart();
    store->SetInt("Storage Cash", 40);
    store->SetString("TilesData", "bought");
    // The fault is armed after the frame's writes and just before OnFrameEnd, so it is the commit
    // that fails, as the "cannot commit" in the log confirms.
    platform::StoreFaults::Set({platform::StoreFaults::Kind::Full, 1});
    platform::CaptureLog log;
    store->OnFrameEnd();
    // Cleared before the file is read again and before the retry, which both need a disk that
    // works.
    platform::StoreFaults::Set({});
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Storage Cash"), 40);
    EXPECT_EQ(store->GetString("TilesData"), "bought");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "progress cannot be saved: cannot commit"));
    {
        auto file = SettingsStore::Open(File());
        EXPECT_EQ(file->GetInt("Storage Cash"), 100);
        EXPECT_FALSE(file->HasKey("TilesData"));
    }
    ASSERT_TRUE(store->RetrySaving());
    EXPECT_EQ(SettingsStore::Open(File())->GetString("TilesData"), "bought");
}

TEST_F(SettingsStoreFile, AFlushTheFileRefusesSaysSo) {
    auto store = SettingsStore::Open(File());
    store->SetInt("Storage Cash", 100);
    // Another connection holding the write lock past the busy timeout: the frame's writes cannot begin.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::CaptureLog log;
    store->OnFrameStart();
    store->SetInt("Storage Cash", 40);
    // Inside a frame the writes merely wait, so the lock is not met until Flush tries to start
    // writing. Its result is how the caller learns that the values did not reach the file.
    EXPECT_FALSE(store->Flush());
    // Ending the frame after the store has already fallen back to memory must neither fail nor
    // lose the 40.
    store->OnFrameEnd();
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(store->SaveProblem().find("progress cannot be saved: cannot begin a write"), std::string::npos);
    EXPECT_EQ(store->GetInt("Storage Cash"), 40);
    EXPECT_EQ(SettingsStore::Open(File())->GetInt("Storage Cash"), 100);
}

// The store keeps a frame's writes as a list to replay in memory should the commit fail; a later
// write of a key takes over its entry and a clear drops every entry before it. Whatever the frame
// did, the values in memory after a failed commit are those a store without trouble would hold.
struct FrameOfWrites {
    const char* name;
    // A plain function pointer, so the lambdas below may not capture anything. The same function
    // runs on the reference store and on the store under test, and must do the same to both.
    void (*write)(SettingsStore&);
};

class SettingsStoreFailedCommit : public SettingsStoreFile, public ::testing::WithParamInterface<FrameOfWrites> {};

// Reads each key as all three types. A read of the wrong type gives the default, -7 or "none", so
// a value that kept its text but changed its type is noticed too. NaN is unequal to itself and
// therefore needs its own clause. Scripts should avoid the defaults as values, since those would
// hide a missing entry.
void ExpectSameValues(SettingsStore& actual, SettingsStore& expected) {
    EXPECT_EQ(actual.Keys(), expected.Keys());
    for (const std::string& key : expected.Keys()) {
        EXPECT_EQ(actual.GetInt(key, -7), expected.GetInt(key, -7)) << key;
        EXPECT_EQ(actual.GetString(key, "none"), expected.GetString(key, "none")) << key;
        const float a = actual.GetFloat(key, -7.0f);
        const float e = expected.GetFloat(key, -7.0f);
        EXPECT_TRUE(a == e || (std::isnan(a) && std::isnan(e))) << key;
    }
}

// Writes one value of each type outside a frame, so that the frame scripts have saved values to
// overwrite, delete or leave alone.
void Before(SettingsStore& store) {
    store.SetInt("Storage Cash", 100);
    store.SetString("TilesData", "saved before the frame");
    store.SetFloat("volume", 0.5f);
}

// Runs the same writes on an in-memory store and on a file store whose commit fails, then compares
// the two. The file must at that point match a third store that saw nothing but Before(), and
// after the retry it must match the first.
TEST_P(SettingsStoreFailedCommit, LeavesInMemoryWhatTheFrameWrote) {
    auto expected = SettingsStore::OpenInMemory();
    Before(*expected);
    expected->OnFrameStart();
    GetParam().write(*expected);
    expected->OnFrameEnd();

    platform::StoreFaults::Set({platform::StoreFaults::Kind::Count});
    auto store = SettingsStore::Open(File());
    Before(*store);
    // A frame that commits well first, so the list is used again by the failing one.
    store->OnFrameStart();
    // Writes the value the key already has, so this extra frame leaves the contents as they were
    // and the reference store needs no matching step.
    store->SetString("TilesData", "saved before the frame");
    store->OnFrameEnd();
    ASSERT_TRUE(store->IsPersistent());
    store->OnFrameStart();
    GetParam().write(*store);
    platform::StoreFaults::Set({platform::StoreFaults::Kind::Full, 1});
    platform::CaptureLog log;
    store->OnFrameEnd();
    platform::StoreFaults::Set({});
    ASSERT_FALSE(store->IsPersistent());
    ExpectSameValues(*store, *expected);

    // The file holds the values from before the frame, and the retry saves the frame's.
    auto earlier = SettingsStore::OpenInMemory();
    Before(*earlier);
    ExpectSameValues(*SettingsStore::Open(File()), *earlier);
    ASSERT_TRUE(store->RetrySaving());
    // The temporary store lives until the end of the full expression, so passing a reference to it
    // is fine.
    ExpectSameValues(*SettingsStore::Open(File()), *expected);
}

const FrameOfWrites kFramesOfWrites[] = {
    FrameOfWrites{"OneKeyManyTimesAndTypes",
                  [](SettingsStore& s) {
                      // Fifty ints, a text and a float all go to one key; what must remain is 2.5
                      // as a float, with no trace of the other types.
                      for (int coins = 1; coins <= 50; ++coins) s.SetInt("Storage Cash", coins);
                      s.SetString("Storage Cash", "now a text");
                      s.SetFloat("Storage Cash", 2.5f);
                  }},
    FrameOfWrites{"WriteThenDeleteThenWriteAgain",
                  [](SettingsStore& s) {
                      // The price must end as 400 although a delete lies between its two writes,
                      // and quest must shrink from 3000 characters to "short" with nothing of the
                      // longer value left behind. TilesData was saved by Before(), so its delete
                      // has to reach beyond the frame's own writes.
                      s.SetInt("price", 250);
                      s.DeleteKey("price");
                      s.DeleteKey("TilesData");
                      s.SetString("quest", std::string(3000, 'q'));
                      s.SetString("quest", "short");
                      s.SetInt("price", 400);
                      s.DeleteKey("never there");
                  }},
    FrameOfWrites{"ClearInTheMiddle",
                  [](SettingsStore& s) {
                      // After the second clear just volume and empty remain. Both values of level
                      // and all that Before() saved must be gone, so a replay that ignored the
                      // position of the clears would show.
                      s.SetInt("level", 3);
                      s.SetString("TilesData", "bought");
                      s.DeleteAll();
                      s.SetInt("level", 4);
                      s.DeleteAll();
                      s.SetFloat("volume", 1.0f);
                      s.SetString("empty", "");
                  }},
    FrameOfWrites{"ManyKeys",
                  [](SettingsStore& s) {
                      // The texts grow from 0 to 390 characters, the first being empty. The next
                      // loop then turns every third key, from 0 to 39, into an int, 14 in all, so
                      // entries change both type and size in the midst of others.
                      for (int i = 0; i < 40; ++i) s.SetString("key " + std::to_string(i), std::string(i * 10, 'x'));
                      for (int i = 0; i < 40; i += 3) s.SetInt("key " + std::to_string(i), i);
                      s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
                  }}};

std::string FrameName(const ::testing::TestParamInfo<FrameOfWrites>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Frames, SettingsStoreFailedCommit, ::testing::ValuesIn(kFramesOfWrites), FrameName);

// Inside a frame the writes wait in the store until the frame's end; every read in between must
// answer as a store that wrote them at once. Keys() is left to the end, as it sends the waiting
// writes to SQLite.
class SettingsStoreFrameReads : public SettingsStoreFile, public ::testing::WithParamInterface<FrameOfWrites> {};

// Keys() on the reference store cannot name what a script deleted or never wrote, so those keys
// are added by hand; a new script that deletes another key should add it here. Names that appear
// twice are merely checked twice. The store under test is not asked for its keys, which would end
// the waiting this check is about.
void ExpectSameReads(SettingsStore& actual, SettingsStore& expected) {
    std::vector<std::string> keys = expected.Keys();
    for (const char* touched : {"Storage Cash", "TilesData", "volume", "price", "quest", "level", "empty", "nan",
                                "never there", "key 0", "key 39"})
        keys.emplace_back(touched);
    for (const std::string& key : keys) {
        EXPECT_EQ(actual.HasKey(key), expected.HasKey(key)) << key;
        EXPECT_EQ(actual.GetInt(key, -7), expected.GetInt(key, -7)) << key;
        EXPECT_EQ(actual.GetString(key, "none"), expected.GetString(key, "none")) << key;
        const float a = actual.GetFloat(key, -7.0f);
        const float e = expected.GetFloat(key, -7.0f);
        EXPECT_TRUE(a == e || (std::isnan(a) && std::isnan(e))) << key;
    }
}

// The reference store gets the script without a frame around it, so its answers are those of
// immediate writes. The in-memory store and the file store both have to match them while their
// frame is still open.
TEST_P(SettingsStoreFrameReads, ReadDuringTheFrameAsWrittenAtOnce) {
    auto expected = SettingsStore::OpenInMemory();
    Before(*expected);
    GetParam().write(*expected);

    auto memory = SettingsStore::OpenInMemory();
    auto file = SettingsStore::Open(File());
    for (SettingsStore* store : {memory.get(), file.get()}) {
        Before(*store);
        store->OnFrameStart();
        GetParam().write(*store);
        ExpectSameReads(*store, *expected);
        EXPECT_EQ(store->Keys(), expected->Keys());
        // A write after Keys() has sent the others on waits again.
        store->SetInt("after the keys", 1);
        EXPECT_EQ(store->GetInt("after the keys"), 1);
        store->OnFrameEnd();
        // Takes out the extra key, which the reference store never had, so that the final
        // comparison is exact.
        store->DeleteKey("after the keys");
        ExpectSameValues(*store, *expected);
    }
    ASSERT_TRUE(file->IsPersistent());
    ExpectSameValues(*SettingsStore::Open(File()), *expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, SettingsStoreFrameReads, ::testing::ValuesIn(kFramesOfWrites), FrameName);

TEST_F(SettingsStoreFile, ANewerSaveIsKeptAsItIsAndThisRunIsNotSaved) {
    std::filesystem::create_directories(File().parent_path());
    WriteNewerSchema(File());
    std::string original = ReadFile(File());
    platform::CaptureLog log;
    auto store = SettingsStore::Open(File());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(store->SaveProblem().find("newer version of the game (schema 99"), std::string::npos);
    store->SetInt("level", 2);
    EXPECT_EQ(store->GetInt("level"), 2);
    // Saving now would replace the newer game's data with this run's, so the retry has to refuse
    // even though the file itself is writable.
    EXPECT_FALSE(store->RetrySaving());
    store->OnFrameStart();
    store->OnFrameEnd();
    // Closes the store before the bytes are compared, so that a change made on closing would be
    // caught as well.
    store.reset();
    EXPECT_EQ(ReadFile(File()), original);
    EXPECT_TRUE(MovedAside(File().parent_path()).empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "progress cannot be saved"));
}

// With the right id and version the file is known to be the store's own. The missing table is
// therefore created in place with a warning, whereas WriteForeignDatabase, which lacks the id,
// leads to a move.
TEST_F(SettingsStoreFile, AMissingSettingsTableIsRepaired) {
    std::filesystem::create_directories(File().parent_path());
    RawExec(File(), "PRAGMA application_id = " + std::to_string(SettingsStore::kApplicationId) +
                        "; PRAGMA user_version = " + std::to_string(SettingsStore::kSchemaVersion) +
                        "; CREATE TABLE other (x);");
    platform::CaptureLog log;
    {
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("level", 5);
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no settings table"));
    EXPECT_EQ(SettingsStore::Open(File())->GetInt("level"), 5);
    EXPECT_TRUE(MovedAside(File().parent_path()).empty());
}

// A save on a disk that is full or read-only at start-up is read, played on in memory, never moved
// aside, and written back once the disk takes writes again.
enum class DiskTrouble { Full, ReadOnly };

class SettingsStoreDisk : public ::testing::TestWithParam<DiskTrouble> {};

TEST_P(SettingsStoreDisk, ASaveOnATroubledDiskIsReadAndKept) {
    tarnhold::testing::ScratchDisk disk(2 << 20);
    // GTEST_SKIP returns from the function it stands in, so it has to be in the test body itself.
    if (!disk.Available()) GTEST_SKIP() << tarnhold::testing::ScratchDisk::kSkipReason;
    const std::filesystem::path file = disk.Path() / "settings.db";
    {
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Storage Cash", 777);
        store->SetString("TilesData", std::string(2000, 't'));
    }
    if (GetParam() == DiskTrouble::Full) disk.Fill();
    else ASSERT_TRUE(disk.SetReadOnly(true));

    platform::CaptureLog log;
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->GetInt("Storage Cash"), 777);
    EXPECT_EQ(store->GetString("TilesData"), std::string(2000, 't'));
    // Enough new values that they cannot fit in what the old pages left free.
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(1000, 'n'));
    store->SetInt("Storage Cash", 900);
    // Checked after the writes, not straight after Open: what matters is that the store has fallen
    // back to memory by now, whether the trouble showed on opening or on a later write.
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(store->SaveProblem().find("progress cannot be saved"), std::string::npos);
    EXPECT_FALSE(store->RetrySaving());
    EXPECT_TRUE(MovedAside(disk.Path()).empty());
    EXPECT_EQ(store->GetInt("Storage Cash"), 900);

    if (GetParam() == DiskTrouble::Full) disk.Unfill();
    else ASSERT_TRUE(disk.SetReadOnly(false));
    // The retry has to bring over the old values, the 200 new ones and the changed cash together;
    // key199 below is the last one the loop wrote.
    ASSERT_TRUE(store->RetrySaving());
    store.reset();
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Storage Cash"), 900);
    EXPECT_EQ(reopened->GetString("key199"), std::string(1000, 'n'));
}

INSTANTIATE_TEST_SUITE_P(Troubles, SettingsStoreDisk, ::testing::Values(DiskTrouble::Full, DiskTrouble::ReadOnly),
                         [](const auto& info) { return info.param == DiskTrouble::Full ? "Full" : "ReadOnly"; });

// Each store kind must behave the same; the typed test runs every case on both.
struct MemoryStore {
    // Takes the folder without using it, so that the fixture can call Kind::Make the same way for
    // both kinds.
    static std::unique_ptr<SettingsStore> Make(const TempFolder&) { return SettingsStore::OpenInMemory(); }
};
struct FileStore {
    static std::unique_ptr<SettingsStore> Make(const TempFolder& folder) {
        return SettingsStore::Open(folder.Path() / "settings.db");
    }
};

template <class Kind>
class SettingsStoreKinds : public ::testing::Test {
protected:
    // Must stay declared before m_store. Members are built in this order, so the folder exists
    // when Make runs, and they are destroyed in reverse, so the store closes before its folder is
    // deleted.
    TempFolder m_folder;
    std::unique_ptr<SettingsStore> m_store = Kind::Make(m_folder);
};
using Kinds = ::testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(SettingsStoreKinds, Kinds);

TYPED_TEST(SettingsStoreKinds, MissingKeysAndOtherTypesReadTheDefault) {
    // The fixture is a template, so its members are found only through this->.
    SettingsStore& s = *this->m_store;
    EXPECT_EQ(s.GetInt("none"), 0);
    EXPECT_EQ(s.GetInt("none", 42), 42);
    EXPECT_EQ(s.GetFloat("none"), 0.0f);
    EXPECT_EQ(s.GetString("none"), "");
    EXPECT_EQ(s.GetString("none", "d"), "d");

    s.SetInt("i", 5);
    s.SetFloat("f", 5.0f);
    s.SetString("s", "5");
    // Types are not converted, even where it would be easy: the int 5 reads neither as 5.0f nor as
    // "5", and the text "5" does not read as an int.
    EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetFloat("s", -1.0f), -1.0f);

    s.SetString("i", "now text");
    // Writing a key with another type replaces the old value altogether; the earlier 5 must not
    // remain readable as an int.
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now text");
}

TYPED_TEST(SettingsStoreKinds, HasDeleteAndKeys) {
    SettingsStore& s = *this->m_store;
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("b", 1);
    s.SetString("a", "x");
    s.SetFloat("C", 1.0f);
    s.SetString("", "empty key");
    EXPECT_TRUE(s.HasKey("b"));
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_FALSE(s.HasKey("B"));
    // The order is by byte value, not by alphabet: the empty key first, then "C" (67) before "a"
    // (97) and "b" (98).
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"", "C", "a", "b"}));

    s.DeleteKey("b");
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("b", 9), 9);
    EXPECT_EQ(s.Keys().size(), 3u);

    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    s.SetInt("b", 2);
    EXPECT_EQ(s.GetInt("b"), 2);
}

TYPED_TEST(SettingsStoreKinds, KeysThatLookLikeSqlAreJustKeys) {
    SettingsStore& s = *this->m_store;
    // Pasted into a statement, this key would close the string and drop the table; as a bound
    // value it is ordinary text.
    const std::string nasty = "x'); DROP TABLE settings; --";
    s.SetString(nasty, "still here");
    s.SetInt("other", 1);
    EXPECT_EQ(s.GetString(nasty), "still here");
    // "%" would match everything in a LIKE pattern. Deleting compares the key literally, so both
    // entries stay.
    s.DeleteKey("%");
    EXPECT_EQ(s.Keys().size(), 2u);
}

}  // namespace
