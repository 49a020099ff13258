// The stored settings as the store reads them from a file it finds on disk: the input is the
// whole file. Opening it must give a usable store (the file read, moved aside or left alone), and
// every value read must come back as the type asked for, never a crash.
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        platform::Log::SetEnabled(false);
        std::error_code ec;
        std::filesystem::path base = std::filesystem::exists("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        return base / ("tarnhold-fuzz-settings-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        platform::SettingsStore store(file);
        for (const std::string& key : store.Keys()) {
            if (!store.HasKey(key)) std::abort();
            (void)store.GetInt(key, -1);
            (void)store.GetFloat(key, -1.0f);
            (void)store.GetString(key, "default");
        }
        store.SetInt("Storage Cash", 7);
        if (store.GetInt("Storage Cash") != 7) std::abort();
    }
    std::filesystem::remove_all(folder, ec);
    return 0;
}
