#pragma once
// Where mixed sound goes. The SDL backend opens a sound device whose thread pulls mixed samples;
// the null backend has no device, and the AudioSystem mixes on the main thread by the frame's
// real time instead, so play heads advance and sounds end exactly as they would with a device.

#include <memory>
#include <string>

namespace platform {

/// Produces interleaved stereo float samples at AudioBackend::kSampleRate.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void Mix(float* stereo, int frames) = 0;
};

class AudioBackend {
public:
    static constexpr int kSampleRate = 44100;

    virtual ~AudioBackend() = default;
    virtual std::string Name() const = 0;
    /// Begins pulling from `mixer` (which must outlive Stop). False when the device cannot start.
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
    /// True when a device thread calls the mixer; false when the main thread must (null).
    virtual bool PullsOnItsOwn() const = 0;
    /// Held while the main thread changes what the mixer reads.
    virtual void Lock() {}
    virtual void Unlock() {}
};

class NullAudioBackend final : public AudioBackend {
public:
    std::string Name() const override { return "null"; }
    bool Start(AudioMixer&) override { return true; }
    void Stop() override {}
    bool PullsOnItsOwn() const override { return false; }
};

/// SDL audio: 44100 Hz stereo float, converted by SDL to what the device wants.
class SdlAudioBackend final : public AudioBackend {
public:
    /// `driver` empty: SDL's choice (its SDL_AUDIODRIVER variable included); "dummy" runs the
    /// device thread without a sound card.
    explicit SdlAudioBackend(std::string driver = {});
    ~SdlAudioBackend() override;
    std::string Name() const override;
    /// Opens the device, which plays silence until Start hands it a mixer. False with Error() set
    /// when no device opens. True at once when it is open already.
    bool Open();
    /// Opens the device unless it is open, then pulls from `mixer`.
    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    bool PullsOnItsOwn() const override { return true; }
    void Lock() override;
    void Unlock() override;
    /// Why Open or Start failed, for the log line.
    const std::string& Error() const { return m_error; }

private:
    static void Callback(void* user, unsigned char* stream, int bytes);

    std::string m_driver;
    std::string m_error;
    AudioMixer* m_mixer = nullptr;
    unsigned m_device = 0;
    bool m_subsystem = false;
};

/// The SDL device (default driver, then the dummy one), else null; each fallback is logged.
std::unique_ptr<AudioBackend> CreateAudioDeviceBackend();

}  // namespace platform
