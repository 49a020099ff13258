/*
 * Answers questions about the machine by trying sources in a fixed order: a value set in the
 * process, then a stored setting, then the system's own figure, then a fallback. The values set in
 * the process live in one static Overrides object that the setters write, the getters read and
 * ResetOverrides replaces. Sleep timeout, frame rate and orientations are simply kept there,
 * except that a new sleep timeout is also passed on to SDL.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {

namespace {

// An empty optional, or an empty package identifier, means "not set" and lets the getter go on to
// its next source.
struct Overrides {
    std::optional<int> processors;
    std::optional<int> systemMemory;
    std::optional<int> graphicsMemory;
    std::optional<int> detectedGraphicsMemory;
    std::optional<InternetReachability> reachability;
    std::string packageIdentifier;
    AllowedOrientations orientations;
    int sleepTimeout = DeviceInfo::kSystemSleepSetting;
    int targetFrameRate = -1;
};

Overrides& State() {
    static Overrides overrides;
    return overrides;
}

// A stored override, when there is a store and the key holds a usable number.
std::optional<int> StoredInt(std::string_view key) {
    SettingsStore* store = StoredSettings::Current();
    if (!store || !store->HasKey(key)) return std::nullopt;
    int value = store->GetInt(key, 0);
    // Zero, the default passed to GetInt, is in the refused range too, so it can never come out as
    // a figure.
    if (value < 1) {
        Log::Warning("DeviceInfo: stored setting '{}' is {}, not a positive whole number; using the machine's figure",
                     key, value);
        return std::nullopt;
    }
    return value;
}

// An empty value passes the check and clears the slot; a refused one leaves the earlier value in
// place.
bool SetPositive(std::optional<int>& slot, std::optional<int> value, const char* what) {
    if (value && *value < 1) {
        Log::Warning("DeviceInfo: {} of {} refused", what, *value);
        return false;
    }
    slot = value;
    return true;
}

int MachineMemoryMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    std::string unit;
    // Reads label, number and unit together. The loop ends at the first line that does not fit
    // this pattern, and the page count below takes over if MemTotal has not been seen. For
    // example, 8000000 kB gives 7812 MB.
    while (meminfo >> label >> kilobytes >> unit) {
        if (label == "MemTotal:") return static_cast<int>(std::max(1LL, kilobytes / 1024));
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying so the byte count also fits where long has 32 bits: 2000000 pages
    // of 4096 bytes give 7812 MB.
    if (pages > 0 && pageSize > 0)
        return static_cast<int>(std::max(1LL, static_cast<long long>(pages) * pageSize / (1024 * 1024)));
    return 1024;
}

// Dedicated video memory as the kernel's graphics drivers report it (AMD and Intel discrete
// cards expose it; many others do not).
std::optional<int> KernelVideoMemoryMB() {
    std::error_code ec;
    // If the directory cannot be opened, the error code makes this an empty range. Entries without
    // the file fail the read below and are passed over.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
        std::ifstream file(entry.path() / "device" / "mem_info_vram_total");
        unsigned long long bytes = 0;
        // Capped while still unsigned and 64 bits wide, so the conversion to int cannot overflow.
        if (file >> bytes && bytes > 0) return static_cast<int>(std::min<unsigned long long>(bytes / (1024 * 1024), 1u << 30));
    }
    return std::nullopt;
}

void ApplySleepTimeout(int value) {
    // Only a window keeps a desktop awake, and only while the video subsystem runs.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // Every value other than kNeverSleep, a number of seconds included, gives the screen saver
    // back to the system.
    if (value == DeviceInfo::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace

int DeviceInfo::ProcessorCount() {
    if (auto o = State().processors) return *o;
    if (auto s = StoredInt(kProcessorCountKey)) return *s;
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell, which becomes one processor.
    return online > 0 ? static_cast<int>(online) : 1;
}

int DeviceInfo::SystemMemoryMB() {
    if (auto o = State().systemMemory) return *o;
    if (auto s = StoredInt(kSystemMemoryKey)) return *s;
    return MachineMemoryMB();
}

// A detected figure ranks below both the override and the stored setting, so a backend reporting
// late does not undo either.
int DeviceInfo::GraphicsMemoryMB() {
    if (auto o = State().graphicsMemory) return *o;
    if (auto s = StoredInt(kGraphicsMemoryKey)) return *s;
    if (auto d = State().detectedGraphicsMemory) return *d;
    if (auto k = KernelVideoMemoryMB()) return *k;
    // SystemMemoryMB applies its own overrides, so a system memory set to 3000 estimates 750 here,
    // while 64000 would give 16000 and is held to 8192.
    return std::clamp(SystemMemoryMB() / 4, 1, 8192);
}

void DeviceInfo::SetProcessorCountOverride(std::optional<int> count) {
    SetPositive(State().processors, count, "processor count");
}
void DeviceInfo::SetSystemMemoryOverride(std::optional<int> megabytes) {
    SetPositive(State().systemMemory, megabytes, "system memory override");
}
void DeviceInfo::SetGraphicsMemoryOverride(std::optional<int> megabytes) {
    SetPositive(State().graphicsMemory, megabytes, "graphics memory override");
}
void DeviceInfo::SetDetectedGraphicsMemoryMB(std::optional<int> megabytes) {
    SetPositive(State().detectedGraphicsMemory, megabytes, "detected graphics memory");
}

glm::ivec2 DeviceInfo::ScreenSize() { return Screen::Size(); }
AllowedOrientations DeviceInfo::GetAllowedOrientations() { return State().orientations; }
void DeviceInfo::SetAllowedOrientations(const AllowedOrientations& orientations) { State().orientations = orientations; }

int DeviceInfo::SleepTimeout() { return State().sleepTimeout; }

void DeviceInfo::SetSleepTimeout(int value) {
    // Leaves -2, -1, 0 and any positive number of seconds.
    if (value < kSystemSleepSetting) {
        Log::Warning("DeviceInfo: sleep timeout {} refused", value);
        return;
    }
    State().sleepTimeout = value;
    ApplySleepTimeout(value);
}

int DeviceInfo::TargetFrameRate() { return State().targetFrameRate; }

void DeviceInfo::SetTargetFrameRate(int framesPerSecond) {
    // Zero is refused separately because it lies between the special value -1 and the real rates.
    if (framesPerSecond == 0 || framesPerSecond < -1) {
        Log::Warning("DeviceInfo: target frame rate {} refused", framesPerSecond);
        return;
    }
    State().targetFrameRate = framesPerSecond;
}

std::string DeviceInfo::PackageIdentifier() {
    if (!State().packageIdentifier.empty()) return State().packageIdentifier;
    if (SettingsStore* store = StoredSettings::Current(); store && store->HasKey(kPackageIdentifierKey)) {
        std::string stored = store->GetString(kPackageIdentifierKey, "");
        // A key that holds an empty string counts as not set.
        if (!stored.empty()) return stored;
    }
    return std::string(kDefaultPackageIdentifier);
}

void DeviceInfo::SetPackageIdentifier(std::string identifier) { State().packageIdentifier = std::move(identifier); }

InternetReachability DeviceInfo::Reachability() {
    if (auto o = State().reachability) return *o;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return InternetReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface may have no address, so the pointer is tested before its family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = a->ifa_addr->sa_family;
        // IFF_UP says the interface is enabled, IFF_RUNNING that it is operational; the family
        // test passes over entries that carry no IP address.
        up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && (family == AF_INET || family == AF_INET6);
    }
    // The list belongs to the caller; the result is a plain bool by now and does not point into
    // it.
    freeifaddrs(list);
    return up ? InternetReachability::ViaLocalArea : InternetReachability::NotReachable;
}

void DeviceInfo::SetReachabilityOverride(std::optional<InternetReachability> reachability) {
    State().reachability = reachability;
}

// Also drops the detected graphics memory, so GraphicsMemoryMB uses the kernel's figure or the
// estimate until it is reported again.
void DeviceInfo::ResetOverrides() { State() = Overrides{}; }

}  // namespace platform
