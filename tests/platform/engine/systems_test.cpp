// Systems that keep their members' list come with their first member, even in the middle of
// another system's turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace topple::enginetest {
namespace {

using TurnLog = std::vector<std::string>;

// Notes its turns in a log shared by the test; `duringInput` runs in its input turn.
class NotingSystem : public EngineSystem {
 public:
  TurnLog* log = nullptr;
  std::string name;
  std::function<void(Engine&)> duringInput;

  void readInput(Engine& engine) override {
    note("input");
    if (duringInput) duringInput(engine);
  }
  void animate(Engine&) override { note("animate"); }
  void draw(Engine&) override { note("draw"); }

 private:
  void note(const std::string& turn) {
    if (log != nullptr) log->push_back(name + ":" + turn);
  }
};

class ListKeeper final : public NotingSystem {};
class Other final : public NotingSystem {};

TEST(EngineSystems, EnsureSystemAddsOnlyTheFirstTime) {
  Engine engine;
  EXPECT_EQ(engine.system<ListKeeper>(), nullptr);
  ListKeeper& first = engine.ensureSystem<ListKeeper>();
  EXPECT_EQ(&engine.ensureSystem<ListKeeper>(), &first);
  EXPECT_EQ(engine.system<ListKeeper>(), &first);
}

TEST(EngineSystems, ASystemAddedDuringATurnTakesThatTurnAfterTheOthersAndEveryOneAfter) {
  Engine engine;
  TurnLog log;
  // Enough systems before it that adding one moves the list.
  for (int i = 0; i < 16; ++i) engine.addSystem(std::make_unique<NotingSystem>());
  Other& adder = engine.addSystem(std::make_unique<Other>());
  adder.log = &log;
  adder.name = "adder";
  adder.duringInput = [&log](Engine& e) {
    ListKeeper& added = e.ensureSystem<ListKeeper>();
    added.log = &log;
    added.name = "added";
  };
  engine.runFrame(0.02f);
  EXPECT_EQ(log, (TurnLog{"adder:input", "added:input", "adder:animate", "added:animate", "adder:draw", "added:draw"}));
}

}  // namespace
}  // namespace topple::enginetest
