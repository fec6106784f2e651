#pragma once

#include <gtest/gtest.h>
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

// Runs a command line (as a shell would split it), its output caught in the scratch folder.
inline Outcome runCommand(const std::string& commandLine, const TempFolder& scratch) {
  const auto outFile = scratch / "stdout", errFile = scratch / "stderr";
  const std::string command = commandLine + " >" + outFile.string() + " 2>" + errFile.string();
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outFile), readFile(errFile)};
}

// Runs the built topple executable with these arguments.
inline Outcome runTopple(const std::string& arguments, const TempFolder& scratch) {
  return runCommand(std::string(TOPPLE_BINARY) + " " + arguments, scratch);
}

// Runs one of the repository's scripts (scripts/NAME) with these arguments.
inline Outcome runScript(const std::string& name, const std::string& arguments, const TempFolder& scratch) {
  return runCommand(std::string(TOPPLE_SOURCE_DIR "/scripts/") + name + " " + arguments, scratch);
}

// Runs the game headless on the data folder with these further arguments (frames, touches, an
// input script) and returns the scene it dumped as it ended; a run that fails fails the test.
inline nlohmann::json headlessDump(const TempFolder& data, const std::string& arguments, const TempFolder& scratch) {
  const auto dumpFile = scratch / "dump.json";
  const Outcome run = runTopple(
      "run --headless --data-dir " + data.path().string() + " " + arguments + " --dump " + dumpFile.string(), scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return nlohmann::json::parse(readFile(dumpFile));
}

// The objects of a --dump file by path.
inline std::map<std::string, nlohmann::json> objectsByPath(const nlohmann::json& dump) {
  std::map<std::string, nlohmann::json> byPath;
  for (const auto& o : dump["objects"]) byPath[o["path"].get<std::string>()] = o;
  return byPath;
}

// The fields of a dumped object's first component of this type; null when it has none.
inline const nlohmann::json& componentFields(const nlohmann::json& object, const std::string& type) {
  static const nlohmann::json none;
  for (const auto& c : object.at("components"))
    if (c["type"] == type) return c["fields"];
  return none;
}

// The text of a dumped object's text label; "<no text>" when it has none.
inline std::string dumpedText(const nlohmann::json& object) {
  const nlohmann::json& text = componentFields(object, "Text");
  return text.is_object() ? text["text"].get<std::string>() : "<no text>";
}

}  // namespace topple::testing_support
