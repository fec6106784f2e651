#include "platform/ads/ad_service.h"

#include "platform/engine/engine.h"

namespace topple::ads {

AdService::AdService(AdSettings settings)
    : settings_(std::move(settings)), network_(std::make_shared<SimulatedAdNetwork>(settings_.simulation)) {}

void AdService::readInput(Engine& engine) {
  // Real time: an advert runs on while the game under it stands still (AdOverlay).
  network_->advance(engine.time().realDeltaTime);
  network_->deliverEvents();
}

}  // namespace topple::ads
