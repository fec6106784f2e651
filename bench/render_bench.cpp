// The GL backend's cost for a course of N boxes at the 720x1280 reference size, offscreen.
//
// The course: unit boxes in walls 10 wide and 5 high (neighbours 0.05 apart), the walls 4 units
// apart along +z, each wall one of four colours; a floor under them two units wider than the
// walls on each side; a camera 13 units up and 18 behind the first wall, looking down the course.
// Two batches (boxes, floor), the default day lighting. Three frames warm up (uploads, caches),
// the next 30 are timed, each finished (glFinish) before the next starts.
//
// Prints per N: bench render n=N ms_per_frame=X draw_calls=D. With TOPPLE_RENDER_PICTURE set to
// a folder, also writes each course's frame there as render_N.png.
//
// Then the real game: stage 0 played by the autoplayer in an offscreen window of 720x1280 and of
// 360x640, every part of the frame counted (input, game logic, physics, drawing, the swap) over
// 300 frames after 180, then 120 frames more with the passes timed on the GPU: bench render
// stage=0 size=WxH ms_per_frame=X draw_calls=D gpu_ms=G, D the most any timed frame issued and
// G the mean of the GPU's per-pass times summed ("unavailable" without timer queries).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/autoplayer.h"
#include "app/window_run.h"
#include "platform/mesh/mesh.h"
#include "platform/render/gl_backend.h"
#include "platform/render/gl_functions.h"
#include "platform/render/image_file.h"
#include "platform/render/sdl_window.h"

namespace topple {
namespace {

constexpr glm::ivec2 frameSize{720, 1280};
constexpr int wallWidth = 10;
constexpr int wallHeight = 5;
constexpr float boxPitch = 1.05f;
constexpr float wallSpacing = 4.0f;
constexpr float floorMargin = 2.0f;
constexpr int warmUpFrames = 3;
constexpr int timedFrames = 30;

const glm::vec4 wallColours[] = {
    {0.95f, 0.35f, 0.3f, 1.0f}, {1.0f, 0.75f, 0.2f, 1.0f}, {0.3f, 0.75f, 0.95f, 1.0f}, {0.55f, 0.85f, 0.35f, 1.0f}};

render::MeshBatch boxes(int count) {
  render::MeshBatch batch{builtinMesh("Box"), 1, nullptr, {}};
  for (int i = 0; i < count; ++i) {
    const int wall = i / (wallWidth * wallHeight);
    const int column = i % wallWidth;
    const int row = i / wallWidth % wallHeight;
    const glm::vec3 position{(static_cast<float>(column) - 0.5f * (wallWidth - 1)) * boxPitch,
                             0.5f + static_cast<float>(row) * boxPitch, wallSpacing * static_cast<float>(wall)};
    batch.instances.push_back({glm::translate(glm::mat4(1.0f), position), wallColours[wall % 4]});
  }
  return batch;
}

render::MeshBatch courseFloor(int boxCount) {
  const int walls = (boxCount + wallWidth * wallHeight - 1) / (wallWidth * wallHeight);
  const float width = boxPitch * (wallWidth - 1) + 1.0f + 2.0f * floorMargin;
  const float nearZ = -0.5f - floorMargin - 10.0f;
  const float farZ = wallSpacing * static_cast<float>(walls - 1) + 0.5f + floorMargin + 10.0f;
  // The built-in plane is 10 by 10.
  const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 0.5f * (nearZ + farZ)}),
                                     {width / 10.0f, 1.0f, (farZ - nearZ) / 10.0f});
  return {builtinMesh("Plane"), 2, nullptr, {{model, {0.55f, 0.6f, 0.7f, 1.0f}}}};
}

render::FrameDrawList course(int boxCount) {
  render::FrameDrawList frame;
  frame.cameraPosition = {0.0f, 13.0f, -18.0f};
  frame.view = glm::lookAtLH(frame.cameraPosition, glm::vec3(0.0f, 0.0f, 16.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  frame.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 720.0f / 1280.0f, 0.3f, 1000.0f);
  frame.hasCamera = true;
  frame.meshes.push_back(courseFloor(boxCount));
  frame.meshes.push_back(boxes(boxCount));
  return frame;
}

void writePictureIfAsked(render::GlBackend& backend, int boxCount) {
  const char* folder = std::getenv("TOPPLE_RENDER_PICTURE");
  if (folder == nullptr) return;
  render::writePng(backend.readPixels(),
                   std::filesystem::path(folder) / ("render_" + std::to_string(boxCount) + ".png"));
}

void BM_RenderCourse(benchmark::State& state) {
  const int boxCount = static_cast<int>(state.range(0));
  render::WindowOptions options;
  options.size = frameSize;
  options.offscreen = true;
  options.hidden = true;
  options.vsync = false;
  const auto window = render::SdlWindow::open(options);
  render::GlBackend backend(window->flavour());
  const render::FrameDrawList frame = course(boxCount);
  double msPerFrame = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < warmUpFrames; ++i) backend.drawFrame(frame, window->drawableSize());
    render::glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < timedFrames; ++i) {
      backend.drawFrame(frame, window->drawableSize());
      render::glFinish();
    }
    msPerFrame =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / timedFrames;
  }
  writePictureIfAsked(backend, boxCount);
  state.counters["ms_per_frame"] = msPerFrame;
  state.counters["draw_calls"] = backend.lastDrawCalls();
  std::printf("bench render n=%d ms_per_frame=%.3f draw_calls=%d\n", boxCount, msPerFrame, backend.lastDrawCalls());
  std::fflush(stdout);
}
BENCHMARK(BM_RenderCourse)->Arg(200)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh data folder per run, so the game starts from its first level.
std::filesystem::path freshDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "topple-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the bench's saves");
  return pattern;
}

// The GPU's milliseconds for the passes of the newest frame whose timings came back; none
// without timer queries.
std::optional<double> gpuMilliseconds(const render::GlBackend& backend) {
  if (!backend.gpuTimes()) return std::nullopt;
  double total = 0.0;
  for (double ms : *backend.gpuTimes()) total += ms;
  return total;
}

void BM_RenderStage(benchmark::State& state) {
  constexpr int warmUpStageFrames = 180;  // the pre-level screen, then into play
  constexpr int timedStageFrames = 300;
  constexpr int gpuTimedFrames = 120;
  const glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  const std::filesystem::path data = freshDataFolder();
  std::ostringstream report;
  app::WindowRunOptions options;
  options.session.assetsDir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets";
  options.session.dataDir = data;
  auto autoplayer = std::make_unique<app::Autoplayer>(1, report);
  app::Autoplayer* player = autoplayer.get();
  options.session.input = std::move(autoplayer);
  options.window.size = size;
  options.window.offscreen = true;
  options.window.hidden = true;
  options.window.vsync = false;
  double msPerFrame = 0.0;
  int drawCalls = 0;
  double gpuMs = 0.0;
  int gpuFrames = 0;
  {
    app::WindowRun run(std::move(options));
    player->watch(run.engine());
    for (auto _ : state) {
      for (int i = 0; i < warmUpStageFrames; ++i) run.runFrame(app::GameSession::frameTime);
      render::glFinish();
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < timedStageFrames; ++i) {
        run.runFrame(app::GameSession::frameTime);
        render::glFinish();
        drawCalls = std::max(drawCalls, run.lastDrawCalls());
      }
      msPerFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                   timedStageFrames;
      // The GPU's figures come from frames of their own, so the timed frames are a player's, without
      // queries.
      run.backend().timePasses(true);
      for (int i = 0; i < gpuTimedFrames; ++i) {
        run.runFrame(app::GameSession::frameTime);
        render::glFinish();
        if (const auto gpu = gpuMilliseconds(run.backend())) {
          gpuMs += *gpu;
          ++gpuFrames;
        }
      }
    }
  }
  std::filesystem::remove_all(data);
  state.counters["ms_per_frame"] = msPerFrame;
  state.counters["draw_calls"] = drawCalls;
  const std::string gpu = gpuFrames > 0 ? std::to_string(gpuMs / gpuFrames) : "unavailable";
  std::printf("bench render stage=0 size=%dx%d ms_per_frame=%.3f draw_calls=%d gpu_ms=%s\n", size.x, size.y, msPerFrame,
              drawCalls, gpu.c_str());
  std::fflush(stdout);
}
BENCHMARK(BM_RenderStage)->Args({720, 1280})->Args({360, 640})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace topple
