#pragma once

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/paths.h"
#include "platform/base/log.h"

namespace topple::bench {

// The real content played headless by the autoplayer (seed 3) on the data folder `data`, the log
// silenced while it lives so that only the bench's own lines are printed. The session owns the
// autoplayer: `player` reads its counts until the session goes.
class AutoplayedSession {
 public:
  explicit AutoplayedSession(const std::filesystem::path& data)
      : previousSink_(log::setSink([](log::Level, std::string_view) {})) {
    app::SessionOptions options{app::defaultAssetsDir(), data, 3, nullptr, false};
    auto autoplayer = std::make_unique<app::Autoplayer>(3, report_);
    player = autoplayer.get();
    options.input = std::move(autoplayer);
    session = std::make_unique<app::GameSession>(std::move(options));
    player->watch(session->engine());
  }
  ~AutoplayedSession() {
    session.reset();
    log::setSink(previousSink_);
  }
  AutoplayedSession(const AutoplayedSession&) = delete;
  AutoplayedSession& operator=(const AutoplayedSession&) = delete;

  std::unique_ptr<app::GameSession> session;
  app::Autoplayer* player = nullptr;

 private:
  log::Sink previousSink_;
  std::ostringstream report_;
};

}  // namespace topple::bench
