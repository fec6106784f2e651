#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_client.h"

namespace topple::ads {

enum class AdKind { Interstitial = 0, RewardedVideo = 1 };

// Advert events held until the frame thread delivers them, so that handlers always run at one
// place in the frame, whatever moment produced the event. Pushing and delivering both happen on
// the frame thread; a client with threads of its own would have to hand events over first.
class AdEventQueue {
 public:
  void addHandler(AdKind kind, AdEventHandler handler);
  void push(AdKind kind, std::string eventName, std::string message);
  // Event by event in the order pushed, calls every handler of the event's kind. Events pushed
  // by a handler wait for the next delivery; a handler added by a handler hears the next event.
  void deliver();

 private:
  struct Event {
    AdKind kind;
    std::string name;
    std::string message;
  };

  std::vector<AdEventHandler>& handlersOf(AdKind kind) { return handlers_[static_cast<int>(kind)]; }

  std::vector<AdEventHandler> handlers_[2];
  std::vector<Event> events_;
};

}  // namespace topple::ads
