#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace topple::ui {

using ListenerId = std::uint64_t;

// Listeners added in code to an element's event. A listener may add or remove listeners, or
// cause the list's owner to be freed, while the event is being delivered: delivery works on a
// snapshot and skips whatever was removed meanwhile; listeners added meanwhile wait for the next
// event. A copy of the list is empty: listeners belong to the code that added them, which does
// not know about the copies of a cloned element.
template <class... Args>
class ListenerList {
 public:
  ListenerList() = default;
  ListenerList(const ListenerList&) {}
  ListenerList& operator=(const ListenerList&) = delete;
  ~ListenerList() { clear(); }

  ListenerId add(std::function<void(Args...)> listener) {
    entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(listener), false}));
    return nextId_++;
  }

  // Removing an id that is not (or no longer) in the list does nothing.
  void remove(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return;
    (*it)->removed = true;
    entries_.erase(it);
  }

  void clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  std::size_t size() const { return entries_.size(); }

  // In the order the listeners were added. Touches no member after the first call, so the list
  // may be destroyed by one of its listeners.
  void invoke(Args... args) const {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (!e->removed) e->listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    std::function<void(Args...)> listener;
    bool removed;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace topple::ui
