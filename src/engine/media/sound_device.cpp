#include "engine/media/sound_device.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/base/log.hpp"

namespace tamri {
namespace {

constexpr Uint16 kSamplesPerExchange = 512;

void on_exchange(void* exchange, Uint8* bytes, int size) {
    (*static_cast<SoundDevice::Exchange*>(exchange))({reinterpret_cast<std::int16_t*>(bytes), size / sizeof(Sint16)});
}

}  // namespace

SoundDevice::SoundDevice(Direction direction, int rate, int channels, Exchange exchange)
    : exchange_(std::move(exchange)) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the process's signals belong to the host
    initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const bool input = direction == Direction::Input;
    const SDL_AudioSpec wanted{.freq = rate,
                               .format = AUDIO_S16SYS,
                               .channels = static_cast<Uint8>(channels),
                               .samples = kSamplesPerExchange,
                               .callback = on_exchange,
                               .userdata = &exchange_};
    if (initialised_) id_ = SDL_OpenAudioDevice(nullptr, input, &wanted, nullptr, 0);
    if (!present()) console_line(fmt::format("No {}: {}", input ? "microphone" : "sound device", SDL_GetError()));
}

SoundDevice::~SoundDevice() {
    if (present()) SDL_CloseAudioDevice(id_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::set_running(bool running) {
    if (present()) SDL_PauseAudioDevice(id_, !running);
}

}  // namespace tamri
