// What `topple check` costs on content with many faults: the real content, copied, with one
// more object in stage 0 whose N components are all of an unknown type, so that N faults (one
// per component) go through the whole check. The time per fault should not grow with N.
//
// Prints: bench check faults=N seconds=S per_fault_us=U.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content_check.h"
#include "app/paths.h"
#include "platform/engine/asset_library.h"

namespace topple {
namespace {

std::filesystem::path contentWithFaults(int count) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("topple-check-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(app::defaultAssetsDir(), folder, std::filesystem::copy_options::recursive);
  const std::filesystem::path stage = folder / "scenes" / "stage0.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(stage));
  nlohmann::json components = nlohmann::json::array();
  for (int i = 0; i < count; ++i) components.push_back({{"type", "NoSuchComponent"}});
  scene["objects"].push_back({{"name", "Faulty"}, {"components", components}});
  std::ofstream(stage) << scene.dump();
  return folder;
}

void BM_CheckWithFaults(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path folder = contentWithFaults(count);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    AssetLibrary library(folder);
    const std::size_t faults = app::checkContent(library).size();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    std::printf("bench check faults=%zu seconds=%.2f per_fault_us=%.1f\n", faults, spent.count(),
                spent.count() * 1e6 / static_cast<double>(faults));
    std::fflush(stdout);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CheckWithFaults)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace topple
