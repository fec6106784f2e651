#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

#include "platform/base/std_compat.h"

namespace topple {

// What a suspended task waits for. Waits are checked once per frame, after the per-frame work,
// starting with the frame after the one in which the task suspended.
struct NextFrame {};
struct WaitForSeconds {  // game time: stands still while the time scale is 0
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

// A resumable routine written as a coroutine: `co_await NextFrame{}`, `co_await
// WaitForSeconds{1}`, `co_await WaitUntil{[&] { return done; }}`. Start it with
// Component::startTask; the engine resumes it on the frame thread and drops it when its owner is
// destroyed or deactivated.
class Task {
 public:
  struct promise_type {
    std::variant<NextFrame, WaitForSeconds, WaitUntil> wait;

    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    template <class W>
    coro::suspend_always await_transform(W w) {
      wait = std::move(w);
      return {};
    }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  ~Task() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  void resume() {
    if (!done()) handle_.resume();
  }
  promise_type& promise() const { return handle_.promise(); }

 private:
  explicit Task(coro::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  coro::coroutine_handle<promise_type> handle_;
};

}  // namespace topple
