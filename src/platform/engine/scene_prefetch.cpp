/*
 * Runs one read ahead at a time, hands its result over once, and sets abandoned reads aside
 * without waiting for them.
 */
#include "platform/engine/scene_prefetch.h"

#include <algorithm>
#include <chrono>

namespace topple {

namespace {
bool finished(const std::future<nlohmann::json>& work) {
  return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

void ScenePrefetch::start(int buildIndex, Reader read) {
  drop();
#ifndef __EMSCRIPTEN__
  index_ = buildIndex;
  document_ = std::async(std::launch::async, std::move(read));
#else
  (void)buildIndex;
  (void)read;
#endif
}

std::optional<nlohmann::json> ScenePrefetch::take(int buildIndex) {
  if (index_ != buildIndex || !document_.valid()) {
    drop();
    return std::nullopt;
  }
  index_ = -1;
  return document_.get();
}

void ScenePrefetch::drop() {
  // Only finished work is erased: destroying an unfinished std::async future would block the
  // calling thread until its worker ends.
  std::erase_if(dropped_, finished);
  if (document_.valid()) dropped_.push_back(std::move(document_));
  index_ = -1;
}

}  // namespace topple
