/*
 * Loads SDL at run time and opens one audio device, whose callback hands each buffer to the
 * owner's Exchange function. The device opens paused and exchanges nothing until
 * set_running(true). If the library, the subsystem or the device cannot be had, id_ stays 0 and
 * set_running does nothing.
 */
#include "engine/media/sound_device.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include "engine/base/log.hpp"

namespace tamri {
namespace {

constexpr Uint16 kSamplesPerExchange = 512;

// SDL gives the size in bytes, while the span counts 16-bit values over all channels. In stereo,
// 512 samples per channel are 2048 bytes, so the span holds 1024 values.
void on_exchange(void* exchange, Uint8* bytes, int size) {
    (*static_cast<SoundDevice::Exchange*>(exchange))({reinterpret_cast<std::int16_t*>(bytes), size / sizeof(Sint16)});
}

/// The sound of SDL, loaded when first wanted: with all that it needs it is some thirty libraries, which would cost
/// every start of the program several milliseconds, and most runs play no sound.
struct Sdl {
    decltype(&SDL_SetHint) set_hint = nullptr;
    decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
    decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
    decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
    decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
    decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
    decltype(&SDL_GetError) get_error = nullptr;
};

/// Null, with the reason in the console, if the system has no SDL.
const Sdl* load_sdl() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    static Sdl sdl;
    bool found = library != nullptr;
    // After the first failure the remaining pointers become null without another call to dlsym, so
    // dlerror() below still tells of that first failure.
    const auto find = [&]<class Function>(Function& function, const char* name) {
        function = found ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
        found = function != nullptr;
    };
    find(sdl.set_hint, "SDL_SetHint");
    find(sdl.init_subsystem, "SDL_InitSubSystem");
    find(sdl.quit_subsystem, "SDL_QuitSubSystem");
    find(sdl.open_audio_device, "SDL_OpenAudioDevice");
    find(sdl.close_audio_device, "SDL_CloseAudioDevice");
    find(sdl.pause_audio_device, "SDL_PauseAudioDevice");
    find(sdl.get_error, "SDL_GetError");
    if (found) return &sdl;
    console_line(fmt::format("No sound: {}", dlerror()));
    return nullptr;
}

const Sdl* sdl() {
    // The static makes the attempt happen once: a failed load is remembered too, and its message
    // is not repeated for each device.
    static const Sdl* const loaded = load_sdl();
    return loaded;
}

}  // namespace

SoundDevice::SoundDevice(Direction direction, int rate, int channels, Exchange exchange)
    : exchange_(std::move(exchange)), initialised_(false) {
    if (!sdl()) return;
    sdl()->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the process's signals belong to the host
    initialised_ = sdl()->init_subsystem(SDL_INIT_AUDIO) == 0;
    const bool input = direction == Direction::Input;
    // SDL keeps the address of exchange_ as its userdata, so the object must stay in place while
    // the device is open.
    const SDL_AudioSpec wanted{.freq = rate,
                               .format = AUDIO_S16SYS,
                               .channels = static_cast<Uint8>(channels),
                               .samples = kSamplesPerExchange,
                               .callback = on_exchange,
                               .userdata = &exchange_};
    // The null name asks for the default device. The final 0 allows no deviation from `wanted`, so
    // SDL converts where the hardware differs.
    if (initialised_) id_ = sdl()->open_audio_device(nullptr, input, &wanted, nullptr, 0);
    if (!present()) console_line(fmt::format("No {}: {}", input ? "microphone" : "sound device", sdl()->get_error()));
}

SoundDevice::~SoundDevice() {
    // The device closes before exchange_ is destroyed, as members outlive the destructor's body.
    if (present()) sdl()->close_audio_device(id_);
    if (initialised_) sdl()->quit_subsystem(SDL_INIT_AUDIO);
}

void SoundDevice::set_running(bool running) {
    if (present()) sdl()->pause_audio_device(id_, !running);
}

}  // namespace tamri
