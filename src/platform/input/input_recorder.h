#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/output_file.h"
#include "platform/input/input_source.h"

namespace topple::input {

// Passes its source's frames on unchanged and writes them, with each frame's time step, as an
// input script (docs/input-script.md) that replays the session: a finger held still over several
// frames becomes one line, as does a run of equal time steps. Fingers that go down in the same
// frame are replayed in finger-number order.
class InputRecorder final : public InputSource {
 public:
  // `frameTime` gives the time step of the frame being read. `opening` lines (comments,
  // directives) go first. Throws std::runtime_error naming the file and why when it cannot be
  // written (only a regular file is: a FIFO or a device is refused without waiting).
  InputRecorder(std::unique_ptr<InputSource> source, const std::filesystem::path& file,
                std::function<float()> frameTime, const std::vector<std::string>& opening);
  // The same, writing the script to `out`, which must outlive the recorder.
  InputRecorder(std::unique_ptr<InputSource> source, std::ostream& out, std::function<float()> frameTime,
                const std::vector<std::string>& opening);
  // Writes what is still pending, if finish did not.
  ~InputRecorder() override;

  FrameInput next(std::int64_t frame) override;
  // Writes what is still pending and closes the file (or flushes the stream); throws
  // std::runtime_error when the recording could not be written whole.
  void finish();

 private:
  // Frames first..last with the same value: a finger's position, or a time step. No default
  // member initialisers: clang 14 fails to generate code for them in a nested class template.
  template <class Value>
  struct Run {
    std::int64_t first;
    std::int64_t last;
    Value value;
  };

  void recordStep(std::int64_t frame, float seconds);
  void recordFingers(std::int64_t frame, const FrameInput& input);
  void writeFinger(int finger, const Run<glm::vec2>& run);
  void writeStep(const Run<float>& run);
  void writeOpening(const std::vector<std::string>& opening);
  void write(const std::string& text);
  void writePending();
  std::runtime_error writeError() const;

  std::unique_ptr<InputSource> source_;
  std::filesystem::path path_;
  // Exactly one of the two: the file the recorder opened, or the caller's stream.
  std::optional<OutputFile> file_;
  std::ostream* stream_ = nullptr;
  std::function<float()> frameTime_;
  std::optional<Run<float>> step_;
  std::map<int, Run<glm::vec2>> fingers_;  // the fingers down in the last frame
  bool finished_ = false;
};

}  // namespace topple::input
