#include "platform/audio/audio_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "support/temp_folder.h"

namespace topple::audio {
namespace {

// SDL reads the driver's name when its audio starts; each test runs in a process of its own.
struct DriverNamed {
  explicit DriverNamed(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~DriverNamed() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioDevice, WithoutADeviceThereIsNoneAndNoFailure) {
  const DriverNamed none("no-such-driver");
  EXPECT_EQ(AudioDevice::open(), nullptr);
}

TEST(AudioDevice, LookingForTheMachinesOwnDevicePrintsNothing) {
  // On a machine without a sound card ALSA would print its probing on stderr.
  testing_support::TempFolder folder;
  const int saved = ::dup(STDERR_FILENO);
  const int caught = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
  ::dup2(caught, STDERR_FILENO);
  { auto device = AudioDevice::open(); }
  ::dup2(saved, STDERR_FILENO);
  ::close(caught);
  ::close(saved);
  EXPECT_EQ(testing_support::readFile(folder / "stderr"), "");
}

TEST(AudioDevice, TheQueueStaysShortWhateverTheFramesHandIt) {
  const DriverNamed dummy("dummy");
  auto device = AudioDevice::open();
  ASSERT_NE(device, nullptr);
  const std::vector<std::int16_t> block(800 * 2, 1000);
  device->queue(block);
  EXPECT_EQ(device->queuedFrames(), static_cast<std::uint32_t>(AudioDevice::bufferFrames + 800))
      << "an empty queue gets a buffer of silence before the block";
  // A stall's worth of frames at once: what would queue past the bound is dropped.
  for (int i = 0; i < 20; ++i) device->queue(block);
  EXPECT_LE(device->queuedFrames(), AudioDevice::maxQueuedFrames);
}

}  // namespace
}  // namespace topple::audio
