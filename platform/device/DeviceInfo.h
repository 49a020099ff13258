#pragma once
// What the game may ask about the device it runs on. Main thread only.
//
// Memory figures and the processor count come from the machine, unless a stored setting (the keys
// below, 32-bit ints) or a setter overrides them; a setter wins over a stored setting. Overrides
// let a desktop play as a small phone ("Device.SystemMemoryMB" = 3000 chooses the low rendering
// profile) and make tests independent of the machine they run on.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class InternetReachability {
    NotReachable,
    ViaCarrierData,  ///< a mobile data network (never reported by the desktop build)
    ViaLocalArea,    ///< Wi-Fi or cable
};

/// Which ways the application lets the screen turn. The game is a portrait game: portrait only
/// by default.
struct AllowedOrientations {
    bool portrait = true;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
};

class DeviceInfo {
public:
    static constexpr std::string_view kProcessorCountKey = "Device.ProcessorCount";
    static constexpr std::string_view kSystemMemoryKey = "Device.SystemMemoryMB";
    static constexpr std::string_view kGraphicsMemoryKey = "Device.GraphicsMemoryMB";
    /// String setting holding the package identifier.
    static constexpr std::string_view kPackageIdentifierKey = "Application.PackageIdentifier";
    static constexpr std::string_view kDefaultPackageIdentifier = "com.tarnhold.game";

    /// Logical processors online (at least 1).
    static int ProcessorCount();
    /// Installed memory in megabytes (MemTotal of /proc/meminfo, rounded down).
    static int SystemMemoryMB();
    /// Graphics memory in megabytes: what the render backend reported (SetDetectedGraphicsMemoryMB),
    /// else the dedicated memory the kernel reports for the first graphics card, else an estimate
    /// for memory shared with the processor: a quarter of the system memory, at most 8192.
    static int GraphicsMemoryMB();

    /// Overrides; std::nullopt removes one. Values below 1 are refused with a log line.
    static void SetProcessorCountOverride(std::optional<int> count);
    static void SetSystemMemoryOverride(std::optional<int> megabytes);
    static void SetGraphicsMemoryOverride(std::optional<int> megabytes);
    /// For the render backend, once it knows the graphics card's memory.
    static void SetDetectedGraphicsMemoryMB(std::optional<int> megabytes);

    /// The screen in pixels (platform/core/Screen.h).
    static glm::ivec2 ScreenSize();
    static AllowedOrientations GetAllowedOrientations();
    static void SetAllowedOrientations(const AllowedOrientations& orientations);

    /// Seconds of inactivity before the screen dims, or one of the two special values. Default
    /// kSystemSleepSetting. kNeverSleep also keeps a desktop's screen saver away while a window is open.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;
    static int SleepTimeout();
    /// Values below -2 are refused with a log line.
    static void SetSleepTimeout(int value);

    /// Frames per second the frame loop aims at; -1 (the default) lets the backend choose (its
    /// display's refresh rate). 0 and values below -1 are refused with a log line.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    /// The application's identifier: the setter's value, else the stored setting
    /// kPackageIdentifierKey, else kDefaultPackageIdentifier. Stored keys are built from it, so it
    /// must stay the same from run to run.
    static std::string PackageIdentifier();
    /// Empty clears the override.
    static void SetPackageIdentifier(std::string identifier);

    /// Whether the machine has a network interface that is up, other than loopback. Like a phone's
    /// flag, this says a connection may work, not that a server answers. Looks at the interfaces
    /// only; sends nothing.
    static InternetReachability Reachability();
    static void SetReachabilityOverride(std::optional<InternetReachability> reachability);

    /// Back to the machine's own figures and the defaults (for tests).
    static void ResetOverrides();
};

}  // namespace platform
