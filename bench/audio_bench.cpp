// The mixer's cost: one second of sound with N voices playing throughout, mixed as the frames
// mix it (60 blocks of 800 frames at 48 kHz stereo), every voice pitched by the spread (so each
// is resampled) and over the limiter, the music channel looping under them. The voices' sound is
// ten seconds of noise, so none ends within the second.
//
// Prints per N: bench audio voices=N ms_per_second=X, the median of five seconds mixed in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/engine/random.h"

namespace topple {
namespace {

constexpr int blocksPerSecond = 60;
constexpr std::size_t framesPerBlock = audio::mixRate / blocksPerSecond;
constexpr int secondsMeasured = 5;

audio::BankedSound noise(float seconds, int voiceLimit) {
  audio::BankedSound sound;
  sound.traits = {.voiceLimit = voiceLimit, .pitchSpread = 0.05f, .gain = 0.5f};
  sound.clip.samples.resize(static_cast<std::size_t>(seconds * audio::mixRate) * audio::mixChannels);
  Random random(3);
  for (float& s : sound.clip.samples) s = random.range(-1.0f, 1.0f);
  return sound;
}

double millisecondsToMixASecond(audio::Mixer& mixer) {
  std::vector<float> block(framesPerBlock * audio::mixChannels);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < blocksPerSecond; ++i) {
    mixer.mix(block);
    benchmark::DoNotOptimize(block.data());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_AudioMix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const audio::BankedSound effect = noise(10.0f, voices);
  const audio::BankedSound music = noise(10.0f, 1);
  double msPerSecond = 0.0;
  for (auto _ : state) {
    audio::Mixer mixer;
    mixer.playMusic(music);
    for (int i = 0; i < voices; ++i) mixer.play(effect, 1.0f);
    std::vector<double> seconds;
    for (int i = 0; i < secondsMeasured; ++i) seconds.push_back(millisecondsToMixASecond(mixer));
    std::sort(seconds.begin(), seconds.end());
    msPerSecond = seconds[seconds.size() / 2];
  }
  state.counters["ms_per_second"] = msPerSecond;
  std::printf("bench audio voices=%d ms_per_second=%.3f\n", voices, msPerSecond);
  std::fflush(stdout);
}
BENCHMARK(BM_AudioMix)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace topple
