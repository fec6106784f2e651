#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace topple::audio {

// The sound card through SDL's audio: it plays the blocks the mixer makes, each frame's as the
// frame ends. The queue between them is kept short, so what a frame starts is heard about a
// buffer and a frame later.
class AudioDevice {
 public:
  // The device's own buffer, in frames at 48 kHz (about 11 ms).
  static constexpr int bufferFrames = 512;
  // A frame's block is dropped rather than queued past this (about 85 ms): after a stall the
  // sound catches up with the game instead of trailing it.
  static constexpr std::uint32_t maxQueuedFrames = 4096;

  // The default output device, or nullptr when there is none (no sound card, no driver, a
  // server): the game then plays silent, and nothing is printed while finding that out.
  static std::unique_ptr<AudioDevice> open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Queues a block of interleaved stereo samples. A queue that ran dry first gets a buffer of
  // silence, so the device has a cushion again and the block plays whole.
  void queue(std::span<const std::int16_t> block);
  // Paused, the device plays nothing and keeps what is queued.
  void setPaused(bool paused);
  std::uint32_t queuedFrames() const;

 private:
  explicit AudioDevice(std::uint32_t id) : id_(id) {}

  std::uint32_t id_;
  bool paused_ = true;
};

}  // namespace topple::audio
