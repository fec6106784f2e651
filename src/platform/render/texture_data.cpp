/*
 * Hands out texture stamps from an atomic counter that starts at 1, so the default stamp 0 is
 * never given out.
 */
#include "platform/render/texture_data.h"

#include <atomic>

namespace topple::render {

std::uint64_t newTextureStamp() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace topple::render
