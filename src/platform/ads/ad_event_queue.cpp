#include "platform/ads/ad_event_queue.h"

namespace topple::ads {

void AdEventQueue::addHandler(AdKind kind, AdEventHandler handler) { handlersOf(kind).push_back(std::move(handler)); }

void AdEventQueue::push(AdKind kind, std::string eventName, std::string message) {
  events_.push_back({kind, std::move(eventName), std::move(message)});
}

void AdEventQueue::deliver() {
  std::vector<Event> batch;
  batch.swap(events_);
  for (const Event& event : batch) {
    std::vector<AdEventHandler>& handlers = handlersOf(event.kind);
    const std::size_t count = handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy: the handler may add handlers, which can move the list's storage under the call.
      const AdEventHandler handler = handlers[i];
      handler(event.name, event.message);
    }
  }
}

}  // namespace topple::ads
