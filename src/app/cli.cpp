#include "app/cli.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/autoplayer.h"
#include "app/content_check.h"
#include "app/headless_run.h"
#include "app/paths.h"
#include "app/save_tool.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_settings_error.h"
#include "platform/input/input_script_error.h"
#include "platform/input/scripted_input.h"

namespace topple::app {
namespace {

constexpr int badArguments = 2;

struct Arguments {
  std::string assets;
  std::string dataDir;
  std::uint64_t seed = 1;
  bool headless = false;
  std::int64_t frames = 3600;
  std::string dump;
  std::string inputFile;
  bool autoplay = false;
  bool noVideos = false;
  std::vector<std::string> taps, holds;
  std::string saveFile, saveKey, saveType, saveValue;
};

SessionOptions sessionOptions(const Arguments& a) {
  SessionOptions options;
  options.assetsDir = a.assets.empty() ? defaultAssetsDir() : std::filesystem::path(a.assets);
  options.dataDir = a.dataDir.empty() ? defaultDataDir() : std::filesystem::path(a.dataDir);
  options.seed = a.seed;
  return options;
}

// The touches of a headless run: the script file, then every --tap and --hold. Throws
// InputScriptError naming the line or the argument.
std::unique_ptr<input::ScriptedInput> scriptedInput(const Arguments& a) {
  auto script = std::make_unique<input::ScriptedInput>(
      a.inputFile.empty() ? input::ScriptedInput() : input::ScriptedInput::fromFile(a.inputFile));
  for (const std::string& tap : a.taps) script->addTap(tap);
  for (const std::string& hold : a.holds) script->addHold(hold);
  return script;
}

// The advertising settings beside the content, as a session would read them.
bool checkAdSettings(const std::filesystem::path& assets) {
  try {
    ads::loadAdSettings(assets / "ads.json");
    return true;
  } catch (const ads::AdSettingsError& e) {
    std::cout << e.what() << "\n";
    return false;
  }
}

int check(const Arguments& a) {
  const std::filesystem::path assets = a.assets.empty() ? defaultAssetsDir() : std::filesystem::path(a.assets);
  try {
    AssetLibrary library(assets);
    const auto faults = checkContent(library);
    for (const auto& f : faults) std::cout << f.describe() << "\n";
    const bool adsSound = checkAdSettings(assets);
    if (faults.empty() && adsSound)
      std::cout << "content is sound: " << library.sceneCount() << " scenes, " << library.resourcePaths().size()
                << " resources\n";
    return faults.empty() && adsSound ? 0 : 1;
  } catch (const ContentError& e) {
    std::cout << e.what() << "\n";
    return 1;
  }
}

int play(const Arguments& a) {
  std::cout << "topple: there is no window yet, so the game plays itself headless for " << a.frames
            << " frames on the real content (its touches made by the autoplayer).\n";
  HeadlessRunOptions options{sessionOptions(a), a.frames, std::nullopt};
  auto autoplayer = std::make_unique<Autoplayer>(a.seed, std::cout);
  options.autoplayer = autoplayer.get();
  options.session.input = std::move(autoplayer);
  return runHeadless(std::move(options), std::cout, std::cerr);
}

int run(const Arguments& a) {
  if (!a.headless) {
    std::cerr << "topple run: only --headless runs exist so far\n";
    return badArguments;
  }
  HeadlessRunOptions options{sessionOptions(a), a.frames, std::nullopt};
  if (!a.dump.empty()) options.dumpFile = a.dump;
  if (a.autoplay) {
    if (!a.inputFile.empty() || !a.taps.empty() || !a.holds.empty()) {
      std::cerr << "topple run: --autoplay makes its own touches; it takes no --input, --tap or --hold\n";
      return badArguments;
    }
    auto autoplayer = std::make_unique<Autoplayer>(
        a.seed, std::cout, a.noVideos ? Autoplayer::Videos::Never : Autoplayer::Videos::Sometimes);
    options.autoplayer = autoplayer.get();
    options.session.input = std::move(autoplayer);
    return runHeadless(std::move(options), std::cout, std::cerr);
  }
  if (a.noVideos) {
    std::cerr << "topple run: --no-videos is how the autoplayer plays; it needs --autoplay\n";
    return badArguments;
  }
  try {
    options.session.input = scriptedInput(a);
  } catch (const input::InputScriptError& e) {
    std::cerr << "topple run: " << e.what() << "\n";
    return badArguments;
  }
  return runHeadless(std::move(options), std::cout, std::cerr);
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Topple: knock the boxes off the course before they reach you."};
  app.require_subcommand(0, 1);
  Arguments a;

  auto addSessionOptions = [&a](CLI::App* command) {
    command->add_option("--assets", a.assets, "content folder (default: assets beside the executable, or TOPPLE_ASSETS)");
    command->add_option("--data-dir", a.dataDir, "folder of the save files (default: TOPPLE_DATA_DIR or the per-user data folder)");
    command->add_option("--seed", a.seed, "seed of the random source");
  };

  CLI::App* playCommand = app.add_subcommand("play", "play the game (the default command)");
  addSessionOptions(playCommand);
  playCommand->add_option("--frames", a.frames, "number of frames to play")->check(CLI::NonNegativeNumber);

  CLI::App* runCommand = app.add_subcommand("run", "run the frame loop on a virtual 60 fps clock");
  addSessionOptions(runCommand);
  runCommand->add_flag("--headless", a.headless, "run without a window");
  runCommand->add_option("--frames", a.frames, "number of frames to run")->check(CLI::NonNegativeNumber);
  runCommand->add_option("--dump", a.dump, "write the final scene as JSON to this file");
  runCommand->add_option("--input", a.inputFile, "touches per frame from this script (docs/input-script.md)");
  runCommand->add_option("--tap", a.taps, "FRAME:X:Y: finger 0 down during that frame (repeatable)");
  runCommand->add_option("--hold", a.holds, "FIRST-LAST:X:Y: finger 0 down over those frames (repeatable)");
  runCommand->add_flag("--autoplay", a.autoplay, "play by itself through touches, one line per finished level");
  runCommand->add_flag("--no-videos", a.noVideos, "with --autoplay: never ask for a video, restart after every crash");

  CLI::App* saveCommand = app.add_subcommand("save", "read and write save files");
  saveCommand->require_subcommand(1);
  CLI::App* dumpCommand = saveCommand->add_subcommand("dump", "print every key: key, type, value");
  dumpCommand->add_option("FILE", a.saveFile, "save file")->required();
  CLI::App* setCommand = saveCommand->add_subcommand("set", "write one value and sync");
  setCommand->add_option("FILE", a.saveFile, "save file")->required();
  setCommand->add_option("KEY", a.saveKey, "key")->required();
  setCommand->add_option("TYPE", a.saveType, "int, int[], float[] or datetime")->required();
  setCommand->add_option("VALUE", a.saveValue, "value, e.g. 5, [-1, -1], [0.3, 0], 2026-12-23T07:54:00")->required();

  CLI::App* checkCommand = app.add_subcommand("check", "check every scene and resource of the content");
  checkCommand->add_option("--assets", a.assets, "content folder");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "topple: " << e.what() << "\n\n" << app.help();
    return badArguments;
  }

  if (*runCommand) return run(a);
  if (*dumpCommand) return dumpSaveFile(a.saveFile, std::cout, std::cerr);
  if (*setCommand) return setSaveValue(a.saveFile, a.saveKey, a.saveType, a.saveValue, std::cerr);
  if (*checkCommand) return check(a);
  return play(a);
}

}  // namespace topple::app
