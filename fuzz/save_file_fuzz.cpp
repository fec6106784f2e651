// The save reader on any bytes: a file it takes writes back and reads again to the same entries;
// one it refuses is refused with a message, never a crash.
#include <cstdlib>
#include <stdexcept>

#include "fuzz/fuzz_file.h"
#include "platform/base/log.h"
#include "platform/save/kvs_file.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const log::Sink previous = log::setSink([](log::Level, std::string_view) {});
  const std::filesystem::path path = fuzz::scratchFolder() / "save.kvs";
  fuzz::writeInput(path, data, size);
  std::vector<save::Entry> entries;
  try {
    entries = save::KvsFile::read(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  auto file = save::KvsFile::open(path);
  if (file->entries() != entries || !file->sync() || save::KvsFile::read(path) != entries) std::abort();
  return 0;
}
