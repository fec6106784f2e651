#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

namespace topple::testing_support {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the built topple executable with these arguments (as a shell would split them).
inline Outcome runTopple(const std::string& arguments, const TempFolder& scratch) {
  const auto outFile = scratch / "stdout", errFile = scratch / "stderr";
  const std::string command =
      std::string(TOPPLE_BINARY) + " " + arguments + " >" + outFile.string() + " 2>" + errFile.string();
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outFile), readFile(errFile)};
}

// The objects of a --dump file by path.
inline std::map<std::string, nlohmann::json> objectsByPath(const nlohmann::json& dump) {
  std::map<std::string, nlohmann::json> byPath;
  for (const auto& o : dump["objects"]) byPath[o["path"].get<std::string>()] = o;
  return byPath;
}

}  // namespace topple::testing_support
