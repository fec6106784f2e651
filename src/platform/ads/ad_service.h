#pragma once

#include <memory>

#include "platform/ads/ad_client.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/engine/engine_system.h"

namespace topple::ads {

// Owns the shared advertising client for as long as the engine lives, so adverts loading or
// showing carry across scene loads, and keeps the settings the game reads its ids from. The app
// adds it; components find it with engine().system<ads::AdService>().
//
// Its turn is the input phase, after the systems added before it: it moves the simulated network
// on by the frame's real time (adverts run on while play is frozen or suspended), then
// delivers every queued event to the handlers in order. Handlers therefore run before this
// frame's start-ups and per-frame work, and what they request is answered on a later frame.
class AdService final : public EngineSystem {
 public:
  explicit AdService(AdSettings settings);

  const AdSettings& settings() const { return settings_; }
  // The client's shared instance.
  std::shared_ptr<AdClient> sharedInstance() const { return network_; }
  SimulatedAdNetwork& network() { return *network_; }

  void readInput(Engine& engine) override;

 private:
  AdSettings settings_;
  std::shared_ptr<SimulatedAdNetwork> network_;
};

}  // namespace topple::ads
