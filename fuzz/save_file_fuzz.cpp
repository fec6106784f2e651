// The save reader on any bytes: what it takes is written as sync writes it and reads back to the
// same entries; what it refuses is refused with a message, never a crash.
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/save/kvs_file.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<save::Entry> entries;
  try {
    entries = save::KvsFile::readBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed save");
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::optional<std::string> written = save::KvsFile::fileBytes(entries);
  if (!written || save::KvsFile::readBytes(*written, "written save") != entries) std::abort();
  return 0;
}
