#pragma once

#include <cstdint>
#include <random>

namespace topple {

// The one random source of the game. Seeded, and mapped by hand rather than through the
// standard distributions, so that a seed gives the same numbers on every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  void reseed(std::uint64_t seed) { engine_.seed(seed); }
  // An integer in [min, maxExclusive); min when the range is empty.
  std::int32_t range(std::int32_t min, std::int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(engine_() % span));
  }
  // A float in [min, max].
  float range(float min, float max) {
    const double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (max - min) * unit);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace topple
