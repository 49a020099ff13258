/*
 * Puts a thin SQLite VFS in front of the default one and counts the writes that go through it.
 * Register copies the default VFS and swaps in Open, which gives each opened file the forwarding
 * table kMethods. Of those methods only Write consults the plan, through CountWrite, before
 * passing the call on. VfsName goes through Current, so asking for the name settles the plan and
 * registers the VFS first.
 */
#include "platform/storage/StoreFaults.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

constexpr const char* kVfsName = "tarnhold-faults";

StoreFaults::Plan s_plan;
bool s_planRead = false;
std::atomic<std::int64_t> s_writes{0};

// The wrapped file: our method table in front, the real file right behind it.
struct FaultFile {
    // Must stay the first member: SQLite holds a pointer to it, and RealOf casts that pointer back
    // to FaultFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->Real(); }

// Numbers writes from 1 since the last Set. With full:3, writes 1 and 2 pass, and 3, 4 and so on
// return SQLITE_FULL; with kill:3 the process dies before write 3 is handed to the real file.
int CountWrite() {
    std::int64_t n = ++s_writes;
    if (s_plan.kind == StoreFaults::Kind::Kill && n == s_plan.at) {
        // SIGKILL runs no exit handlers, so buffered stdio output would be lost without this
        // flush.
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    if (s_plan.kind == StoreFaults::Kind::Full && n >= s_plan.at) return SQLITE_FULL;
    return SQLITE_OK;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = RealOf(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (int rc = CountWrite(); rc != SQLITE_OK) return rc;
    return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealOf(f)->pMethods->xTruncate(RealOf(f), size); }
int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
// Memory-mapped reads would bypass nothing we count, but refusing them keeps the wrapper simple.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // A null pointer with SQLITE_OK makes SQLite fall back to xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,      Close,   Read,      Write,        Truncate, Sync,  FileSize,  Lock,     Unlock,
    CheckReservedLock,         FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap, Fetch, Unfetch,
};

sqlite3_vfs s_vfs;
sqlite3_vfs* s_real = nullptr;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FaultFile*>(file);
    sqlite3_file* real = wrapped->Real();
    // Zeroed so that the method pointer is null if the open fails before setting it; the check
    // below depends on that.
    std::memset(real, 0, static_cast<std::size_t>(s_real->szOsFile));
    int rc = s_real->xOpen(s_real, name, real, flags, outFlags);
    // SQLite calls xClose even after a failed open when pMethods is set, so ours is set only if
    // the real file has methods to forward to.
    wrapped->base.pMethods = real->pMethods ? &kMethods : nullptr;
    return rc;
}

// Plain stdio: the logger may already be gone when exit handlers run.
void ReportAtExit() { std::fprintf(stderr, "StoreFaults: %lld store writes\n", static_cast<long long>(s_writes.load())); }

void Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        s_real = sqlite3_vfs_find(nullptr);
        // The copy keeps the default VFS's other calls, such as delete and access, and its private
        // data.
        s_vfs = *s_real;
        s_vfs.zName = kVfsName;
        s_vfs.pNext = nullptr;
        // SQLite allocates this many bytes per file, so it must cover our header and the real file
        // behind it.
        s_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + s_real->szOsFile;
        s_vfs.xOpen = Open;
        // The 0 leaves the default VFS in place; only connections that ask for this name go
        // through the wrapper.
        sqlite3_vfs_register(&s_vfs, 0);
    });
}

}  // namespace

std::optional<StoreFaults::Plan> StoreFaults::Parse(std::string_view text) {
    if (text == "count") return Plan{Kind::Count, 0};
    Kind kind;
    if (text.starts_with("kill:")) kind = Kind::Kill;
    else if (text.starts_with("full:")) kind = Kind::Full;
    else return std::nullopt;
    // Both prefixes are five characters long. The number must use up the rest: "kill:12" gives 12,
    // while "kill:", "kill:12x" and "full:0" are refused.
    std::string_view number = text.substr(5);
    std::int64_t at = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), at);
    if (ec != std::errc() || end != number.data() + number.size() || at < 1) return std::nullopt;
    return Plan{kind, at};
}

void StoreFaults::Set(Plan plan) {
    s_planRead = true;
    s_plan = plan;
    s_writes = 0;
    if (plan.kind != Kind::None) Register();
}

StoreFaults::Plan StoreFaults::Current() {
    if (!s_planRead) {
        // Set before parsing, so a bad value is reported once and not at every call.
        s_planRead = true;
        if (const char* text = std::getenv("TARNHOLD_STORE_FAULTS"); text && *text) {
            if (std::optional<Plan> plan = Parse(text)) {
                Set(*plan);
                std::atexit(ReportAtExit);
                Log::Warning("StoreFaults: TARNHOLD_STORE_FAULTS={} is in force", text);
            } else {
                Log::Error("StoreFaults: TARNHOLD_STORE_FAULTS '{}' is not count, kill:N or full:N; ignored", text);
            }
        }
    }
    return s_plan;
}

std::int64_t StoreFaults::Writes() { return s_writes.load(); }

const char* StoreFaults::VfsName() { return Current().kind == Kind::None ? nullptr : kVfsName; }

}  // namespace platform
