#include "AudioOutput.h"

#include "platform/core/StreamsAtOnce.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform
{

namespace
{

constexpr int kBufferFrames = 1024;

void MixCallback(void* mixer, Uint8* stream, int bytes)
{
    static_cast<Mixer*>(mixer)->Mix(stream, bytes);
}

// A message of ALSA's, which SDL's audio uses on Linux, as ALSA itself
// writes it, but at once or not at all: a machine without a sound card gets
// several while SDL looks for one, and a standard error stream nobody reads
// must not hold the program's start there. One the stream does not take is
// kept in the report log (WriteMessageLineAtOnce).
void WriteAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512];
    int length = std::snprintf(text, sizeof(text), "ALSA lib %s:%i:(%s) ", file, line, function);
    if (length >= 0 && static_cast<size_t>(length) < sizeof(text))
    {
        va_list args;
        va_start(args, format);
        const int more = std::vsnprintf(text + length, sizeof(text) - static_cast<size_t>(length), format, args);
        va_end(args);
        length = more < 0 ? length : length + more;
    }
    std::string message(text, std::min(static_cast<size_t>(std::max(length, 0)), sizeof(text) - 1));
    if (error != 0)
    {
        message += std::string(": ") + std::strerror(std::abs(error));
    }
    WriteMessageLineAtOnce(message + "\n");
}

// ALSA's messages go through WriteAlsaMessage from now on, where SDL will
// find ALSA (loaded here first, so that SDL gets this same copy of it).
void RouteAlsaMessages()
{
    static std::once_flag s_Routed;
    std::call_once(s_Routed,
                   []
                   {
                       using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
                       void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
                       if (!alsa)
                       {
                           return;
                       }
                       const auto setHandler =
                           reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
                       if (setHandler)
                       {
                           setHandler(&WriteAlsaMessage);
                       }
                   });
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Mixer& mixer, std::string* error)
{
    RouteAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        if (error)
        {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.OutputRate();
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &MixCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the card wants from our format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        if (error)
        {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput()
{
    // Closing waits for a running callback to return.
    SDL_CloseAudioDevice(m_nDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::DriverName() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::unique_ptr<AudioOutput> OpenAudioOutput(Mixer& mixer, std::string* error)
{
    if (auto output = SdlAudioOutput::Open(mixer, error))
    {
        return output;
    }
    return std::make_unique<SilentAudioOutput>();
}

} // namespace platform
