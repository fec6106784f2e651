#pragma once

#include <functional>
#include <future>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace topple {

// Reads and parses one scene file on a worker thread while the game plays, so that opening that
// scene later costs its build only. Only the document is made off the frame thread: the objects
// are built where they always were, so what the scene becomes does not depend on the worker.
// Where there are no threads (the browser build) nothing is read ahead, and the scene is read
// when it opens.
class ScenePrefetch {
 public:
  // Reads and parses the file; a file that cannot be read or parsed throws ContentError.
  using Reader = std::function<nlohmann::json()>;

  ScenePrefetch() = default;
  ScenePrefetch(const ScenePrefetch&) = delete;
  ScenePrefetch& operator=(const ScenePrefetch&) = delete;
  // Waits for work still under way (the futures of std::async do), so no worker outlives it.
  ~ScenePrefetch() = default;

  // Starts reading the scene at this build index; a prefetch of another index is dropped.
  void start(int buildIndex, Reader read);
  // The document of this index when it is the one read ahead, waited for if the worker is not
  // done; rethrows the worker's ContentError. Nullopt otherwise, and the prefetch of another
  // index is dropped: the caller reads the scene itself.
  std::optional<nlohmann::json> take(int buildIndex);

 private:
  void drop();

  int index_ = -1;
  std::future<nlohmann::json> document_;
  // Dropped work, let run to its end rather than waited for on the frame thread; each is
  // forgotten once it is done.
  std::vector<std::future<nlohmann::json>> dropped_;
};

}  // namespace topple
