/*
 * Feeds an SDL audio device from an AudioMixer. Open sets up the device and lets it run, Start
 * only attaches the mixer, and Stop undoes both. Until a mixer is attached, Callback writes
 * silence, which lets CreateAudioDeviceBackend hand out a device that is already running.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlAudioBackend::SdlAudioBackend(std::string driver) : m_driver(std::move(driver)) {}

SdlAudioBackend::~SdlAudioBackend() { Stop(); }

std::string SdlAudioBackend::Name() const { return "sdl" + (m_driver.empty() ? std::string() : ":" + m_driver); }

bool SdlAudioBackend::Open() {
    // Start calls this again on a backend that the factory has already opened, and the running
    // device is kept.
    if (m_device != 0) return true;
    Stop();
    // Hints hold for the whole process, so a driver name set by an earlier backend would otherwise
    // still apply here.
    if (m_driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else SDL_SetHint(SDL_HINT_AUDIODRIVER, m_driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~23 ms: short enough for a click to feel immediate
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no deviation from the wanted format; SDL converts if the hardware differs,
    // so Callback can count on stereo floats at kSampleRate.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        // Copied before Stop, whose SDL calls could replace the message.
        m_error = SDL_GetError();
        Stop();
        return false;
    }
    // SDL opens devices paused, and no callback runs until this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool SdlAudioBackend::Start(AudioMixer& mixer) {
    if (!Open()) return false;
    Lock();
    m_mixer = &mixer;
    Unlock();
    return true;
}

// Closing the device comes first: once it returns no callback can be running, so m_mixer can be
// cleared without the lock. Zeroing the state makes a second call harmless, as when the destructor
// follows an explicit Stop.
void SdlAudioBackend::Stop() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // waits for a running callback
        m_device = 0;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
    m_mixer = nullptr;
}

void SdlAudioBackend::Lock() {
    if (m_device != 0) SDL_LockAudioDevice(m_device);
}

void SdlAudioBackend::Unlock() {
    if (m_device != 0) SDL_UnlockAudioDevice(m_device);
}

void SdlAudioBackend::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // One frame is two floats, 8 bytes, so a block of 8192 bytes holds 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (self->m_mixer) {
        self->m_mixer->Mix(out, frames);
    } else {
        std::fill(out, out + frames * 2, 0.0f);
    }
}

std::unique_ptr<AudioBackend> CreateAudioDeviceBackend() {
    // The device that opens stays open (playing silence) for the game's mixer: closing it waits
    // out the device thread, and opening it again costs as much as the first time.
    for (const char* driver : {"", "dummy"}) {
        // A backend that fails to open is destroyed at the end of its turn, before the next driver
        // is tried. The empty name leaves the choice of driver to SDL.
        auto backend = std::make_unique<SdlAudioBackend>(driver);
        if (backend->Open()) {
            if (*driver != '\0') Log::Warning("Audio: no sound device; using SDL's '{}' driver (silent)", driver);
            return backend;
        }
        Log::Warning("Audio: SDL audio{} could not start: {}", *driver ? std::string(" driver '") + driver + "'" : std::string(),
                     backend->Error());
    }
    Log::Warning("Audio: falling back to the null backend (no sound)");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace platform
