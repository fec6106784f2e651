// The frame loop's cost per component, and the tag search's cost against the scene's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace topple {
namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

// Does its work at creation and destruction only, like most of the game's components.
class IdleComponent : public Component {
 public:
  void onCreate() override { benchmark::DoNotOptimize(this); }
  void onDestroy() override { benchmark::DoNotOptimize(this); }
};

class BusyComponent : public Component {
 public:
  static inline std::uint64_t frames = 0;
  void onFrame() override { ++frames; }
};

class StartingComponent : public Component {
 public:
  void onStart() override { benchmark::DoNotOptimize(this); }
};

template <class C>
void fillScene(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) engine.createObject("o" + std::to_string(i))->addComponent<C>();
  engine.runFrame(frameSeconds);  // start-ups out of the way
}

template <class C>
void frameWith(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  fillScene<C>(engine, count);
  for (auto _ : state) engine.runFrame(frameSeconds);
  benchmark::DoNotOptimize(BusyComponent::frames);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameIdleComponents(benchmark::State& state) { frameWith<IdleComponent>(state); }
void BM_FrameBusyComponents(benchmark::State& state) { frameWith<BusyComponent>(state); }
BENCHMARK(BM_FrameIdleComponents)->Arg(2000);
BENCHMARK(BM_FrameBusyComponents)->Arg(2000);

// The same per-frame calls without the engine: what its frame loop adds on top.
void BM_DirectCallsWithoutEngine(benchmark::State& state) {
  std::vector<std::unique_ptr<Component>> components;
  for (int i = 0; i < state.range(0); ++i) components.push_back(std::make_unique<BusyComponent>());
  for (auto _ : state)
    for (const auto& c : components) c->onFrame();
  benchmark::DoNotOptimize(BusyComponent::frames);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectCallsWithoutEngine)->Arg(2000);

// One object holds the tag; the others carry sixteen other tags. The holder is made last, so a
// walk of the scene would meet it last.
void BM_FindWithTag(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count - 1; ++i) engine.createObject("o")->setTag("Other" + std::to_string(i % 16));
  engine.createObject("target")->setTag("Target");
  for (auto _ : state) benchmark::DoNotOptimize(engine.findWithTag("Target"));
}
BENCHMARK(BM_FindWithTag)->Arg(200)->Arg(2000)->Arg(20000);

// The first frame of a freshly opened scene: every component's start-up.
void BM_StartUpOfNewComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    std::vector<SceneObject*> staged;
    for (int i = 0; i < count; ++i) {
      staged.push_back(engine->createStaged("o"));
      staged.back()->addComponent<StartingComponent>();
    }
    engine->attach(staged);
    state.ResumeTiming();
    engine->runFrame(frameSeconds);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Setting up a scene costs far more than the timed part: a fixed count keeps the run short.
BENCHMARK(BM_StartUpOfNewComponents)->Arg(2000)->Arg(20000)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace topple

BENCHMARK_MAIN();
