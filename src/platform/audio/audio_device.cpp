/*
 * Opens SDL's default output without a callback, so sound reaches it only through queue(). SDL
 * opens a device paused, which is why paused_ starts true and nothing is heard until
 * setPaused(false). A successful open holds one start of SDL's audio subsystem, which the
 * destructor gives back after closing the device.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <vector>

#include "platform/audio/sound_clip.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace topple::audio {
namespace {

constexpr std::uint32_t bytesPerFrame = mixChannels * sizeof(std::int16_t);

#ifndef __EMSCRIPTEN__
// ALSA prints its probing ("cannot find card '0'") on stderr itself, past SDL, on a machine
// without a sound card: while the device is being looked for, stderr goes nowhere.
class QuietStderr {
 public:
  // Redirects only when the duplicate succeeded, since without it the real stderr could not be
  // restored. The redirection holds for the whole process, other threads included, until the
  // destructor runs.
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
#endif

std::uint32_t openDefaultDevice() {
#ifndef __EMSCRIPTEN__
  // Declared first, so it outlives both the subsystem start and the device search below.
  const QuietStderr quiet;
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = mixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = mixChannels;
  wanted.samples = AudioDevice::bufferFrames;
  // No changes allowed: SDL converts to whatever the hardware takes (a browser's 44.1 kHz).
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  // Balances the successful start above, as no AudioDevice will exist to do it.
  if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open() {
  const std::uint32_t id = openDefaultDevice();
  return id == 0 ? nullptr : std::unique_ptr<AudioDevice>(new AudioDevice(id));
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t AudioDevice::queuedFrames() const { return SDL_GetQueuedAudioSize(id_) / bytesPerFrame; }

void AudioDevice::queue(std::span<const std::int16_t> block) {
  const auto frames = static_cast<std::uint32_t>(block.size() / mixChannels);
  if (queuedFrames() == 0) {
    const std::vector<std::int16_t> cushion(static_cast<std::size_t>(bufferFrames) * mixChannels, 0);
    SDL_QueueAudio(id_, cushion.data(), static_cast<std::uint32_t>(cushion.size() * sizeof(std::int16_t)));
  }
  // The block goes in whole or not at all: with 3500 frames queued, 596 more still fit, while 800
  // are dropped.
  if (queuedFrames() + frames > maxQueuedFrames) return;
  SDL_QueueAudio(id_, block.data(), frames * bytesPerFrame);
}

void AudioDevice::setPaused(bool paused) {
  // Callers may repeat the same state every frame; only a change reaches SDL.
  if (paused == paused_) return;
  paused_ = paused;
  SDL_PauseAudioDevice(id_, paused ? 1 : 0);
}

}  // namespace topple::audio
