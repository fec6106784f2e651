#pragma once

#include <cstdint>
#include <limits>

namespace topple {

// A coin or diamond total after `amount` more: it stops at the largest value a save file holds
// instead of overflowing into a negative total.
constexpr std::int32_t addedToTotal(std::int32_t total, std::int32_t amount) {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  if (amount > 0 && total > most - amount) return most;
  if (amount < 0 && total < least - amount) return least;
  return total + amount;
}

}  // namespace topple
