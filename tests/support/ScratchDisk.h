#pragma once
// A small file system of its own for tests that need a disk that fills up or turns read-only:
// a size-limited tmpfs mounted on a fresh folder. Mounting needs root; without it Available() is
// false and the test skips with the reason.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tarnhold::testing {

class ScratchDisk {
public:
    explicit ScratchDisk(std::size_t bytes = 1 << 20) {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("tarnhold-disk-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        std::string options = "size=" + std::to_string(bytes);
        m_mounted = mount("tarnhold-test", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchDisk() {
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool Available() const { return m_mounted; }
    static constexpr const char* kSkipReason = "mounting a scratch tmpfs needs root";
    const std::filesystem::path& Path() const { return m_path; }

    /// Writes a filler file until the disk refuses more.
    void Fill() {
        std::ofstream out(m_path / "filler", std::ios::binary | std::ios::app);
        std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    void Unfill() {
        std::error_code ec;
        std::filesystem::remove(m_path / "filler", ec);
    }
    /// Root ignores file permissions, so a read-only folder has to be a read-only file system.
    bool SetReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
        return mount("tarnhold-test", m_path.c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

}  // namespace tarnhold::testing
