/*
 * Builds the network from the stored settings and advances it before delivering, so an advert that
 * finishes in this frame is reported in it.
 */
#include "platform/ads/ad_service.h"

#include "platform/engine/engine.h"

namespace topple::ads {

AdService::AdService(AdSettings settings)
    : settings_(std::move(settings)), network_(std::make_shared<SimulatedAdNetwork>(settings_.simulation)) {}

void AdService::readInput(Engine& engine) {
  network_->advance(engine.time().unscaledDeltaTime);
  network_->deliverEvents();
}

}  // namespace topple::ads
