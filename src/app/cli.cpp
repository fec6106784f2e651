/*
 * Turns the command line into a game in a window, a run of the frame loop, a change to or print of
 * a save file, or a check of the content, and returns the exit code. The subcommands write what
 * they parse into one `Arguments`, which `runCommandLine` then hands to the function of the chosen
 * command. The validators run during parsing, and later code relies on them when it parses the
 * same text again without testing the result. `play` and `run` turn the arguments into session
 * options, put an input source into them and pass them on to the runner.
 */
#include "app/cli.h"

#include <charconv>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/autoplayer.h"
#include "app/content_check.h"
#include "app/headless_run.h"
#include "app/paths.h"
#include "app/save_tool.h"
#include "app/window_run.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_settings_error.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_decoder.h"
#include "platform/base/std_compat.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script_error.h"
#include "platform/input/scripted_input.h"
#include "platform/render/sdl_window.h"
#include "platform/save/date_time.h"

namespace topple::app {
namespace {

// Differs from the 1 that `check` returns for faulty content, so a script can tell a wrong call
// from a failed check.
constexpr int badArguments = 2;
using input::maxFrames;
// Screenshots are the virtual screen's own size unless --window says otherwise.
constexpr glm::ivec2 referenceWindow{720, 1280};

// Shared by all subcommands: `play` and `run` both bind `frames`, `seed` and others to the same
// fields, which works because at most one of them is parsed. An empty string means the option was
// not given.
struct Arguments {
  std::string assets;
  std::string dataDir;
  std::uint64_t seed = 1;
  bool headless = false;
  // One minute on the virtual clock of 60 frames a second.
  std::int64_t frames = 3600;
  // Tells a typed 3600 from the default one; a replay and a game in a window treat the two
  // differently. Set after parsing.
  bool framesGiven = false;
  std::string dump;
  std::string inputFile;
  bool autoplay = false;
  bool noVideos = false;
  bool noFire = false;
  // 0 means not given, as the parser accepts only positive numbers.
  int untilLevels = 0;
  std::vector<std::string> taps, holds;
  std::string windowSize;
  bool fullscreen = false;
  std::string screenshot;
  std::string record;
  std::string audioOut;
  std::string now;
  bool stats = false;
  // Without a value the runner's own choice of quality stays.
  std::optional<int> quality;
  std::string saveFile, saveKey, saveType, saveValue;
};

SessionOptions sessionOptions(const Arguments& a) {
  SessionOptions options;
  options.assetsDir = a.assets.empty() ? defaultAssetsDir() : std::filesystem::path(a.assets);
  options.dataDir = a.dataDir.empty() ? defaultDataDir() : std::filesystem::path(a.dataDir);
  options.seed = a.seed;
  options.soundRecording = a.audioOut.empty() ? std::nullopt : std::optional<std::filesystem::path>(a.audioOut);
  return options;
}

// "WIDTHxHEIGHT" in pixels, as --window takes it.
std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  glm::ivec2 size{0};
  // Both halves go through the same test, each writing through its pointer into `size`.
  for (auto [part, value] : {std::pair{text.substr(0, x), &size.x}, std::pair{text.substr(x + 1), &size.y}}) {
    const auto [end, error] = compat::fromChars(part.data(), part.data() + part.size(), *value);
    // The number must fill its half completely: "540x960px" and "1x2x3" stop before the end of the
    // second half, and "540x" leaves it empty, which is an error too.
    if (error != std::errc() || end != part.data() + part.size() || *value < 1 || *value > 16384) return std::nullopt;
  }
  return size;
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t seed = 0;
  // Reading into an unsigned type accepts no sign, so "-1" is refused instead of wrapping to a
  // huge seed, and 18446744073709551616 is reported as out of range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

// For CLI11 an empty string from a validator accepts the argument; any other string is the error
// message.
const CLI::Validator seedCheck(
    [](std::string& text) {
      return parseSeed(text) ? std::string()
                             : "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
    },
    "SEED", "seed");

const CLI::Validator framesCheck(
    [](std::string& text) {
      std::int64_t frames = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
      const bool whole = error == std::errc() && end == text.data() + text.size();
      // 0 frames pass here; `runFrames` turns them down only when a screenshot is asked for.
      return whole && frames >= 0 && frames <= maxFrames ? std::string()
                                                         : "expected a whole number of frames from 0 to " +
                                                               std::to_string(maxFrames) + ", got \"" + text + "\"";
    },
    "FRAMES", "frames");

const CLI::Validator windowSizeCheck(
    [](std::string& text) {
      return parseWindowSize(text) ? std::string()
                                   : "expected WIDTHxHEIGHT in pixels, e.g. 540x960, got \"" + text + "\"";
    },
    "WIDTHxHEIGHT", "window size");

const CLI::Validator localTimeCheck(
    [](std::string& text) {
      return save::parseDateTime(text) ? std::string()
                                       : "expected a local time such as 2026-12-23T07:54:00, got \"" + text + "\"";
    },
    "TIME", "local time");

// The window: the size --window gives, else `fallback` (0 x 0 fits the desktop).
render::WindowOptions windowOptions(const Arguments& a, glm::ivec2 fallback) {
  render::WindowOptions window;
  // The result is used untested because `windowSizeCheck` has already refused any text that does
  // not parse.
  window.size = a.windowSize.empty() ? fallback : *parseWindowSize(a.windowSize);
  window.fullscreen = a.fullscreen;
  return window;
}

std::optional<std::filesystem::path> pathOption(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::filesystem::path>(text);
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

// A recorded session's script gives its frames' time steps, and so their number unless --frames
// says otherwise, and whether its adverts took the screen. The script lives as long as the run.
void replayAsRecorded(const input::ScriptedInput& script, const Arguments& a, HeadlessRunOptions& options) {
  // A script without time steps gives 0 here, and the run then keeps its own frame count and
  // clock. With steps up to frame 500 and no --frames, the run is 500 frames long instead of 3600.
  if (script.lastSteppedFrame() > 0) {
    if (!a.framesGiven) options.frames = script.lastSteppedFrame();
    // The callback refers to the script itself, not to the pointer that owns it, so it stays valid
    // when `run` moves that pointer into the session. A frame without a recorded step takes the
    // fixed frame time.
    options.frameTime = [&script](std::int64_t frame) {
      return script.timeStep(frame).value_or(GameSession::frameTime);
    };
  }
  options.session.advertsOnScreen = script.advertsOnScreen();
}

// Loads a file beside the content as a session would; what is wrong with it is printed.
template <class Error, class Load>
bool loadsSoundly(const Load& load) {
  // Only the named error type counts as a finding; any other exception goes on to the caller.
  try {
    load();
    return true;
  } catch (const Error& e) {
    std::cout << e.what() << "\n";
    return false;
  }
}

int check(const Arguments& a) {
  const std::filesystem::path assets = a.assets.empty() ? defaultAssetsDir() : std::filesystem::path(a.assets);
  try {
    // If opening or checking the content throws, the handler below prints that one error and the
    // ads, font and sounds are not looked at.
    AssetLibrary library(assets);
    const auto faults = checkContent(library);
    for (const auto& f : faults) std::cout << f.describe() << "\n";
    // Warnings leave the exit code alone and are printed only when there are no faults.
    if (faults.empty())
      for (const auto& w : contentWarnings(library)) std::cout << "warning: " << w.describe() << "\n";
    // The advertising settings; the font the game draws its texts with, as the renderer reads and
    // bakes it; the sounds and their table.
    const bool adsSound = loadsSoundly<ads::AdSettingsError>([&] { ads::loadAdSettings(assets / "ads.json"); });
    const bool fontSound = loadsSoundly<std::runtime_error>([&] { ui::FontAtlas atlas(assets / ui::gameFontFile); });
    const bool soundsSound = loadsSoundly<audio::SoundFileError>([&] { audio::SoundBank::load(assets / "sounds"); });
    const bool sound = faults.empty() && adsSound && fontSound && soundsSound;
    if (sound)
      std::cout << "content is sound: " << library.sceneCount() << " scenes, " << library.resourcePaths().size()
                << " resources\n";
    return sound ? 0 : 1;
  } catch (const ContentError& e) {
    std::cout << e.what() << "\n";
    return 1;
  }
}

// Without a display the game plays itself, as a server can show it.
int playHeadless(const Arguments& a) {
  if (a.stats) std::cerr << "topple: --stats counts drawn frames; a headless game draws none\n";
  std::cout << "topple: no display to open a window on, so the game plays itself headless for " << a.frames
            << " frames (its touches made by the autoplayer).\n";
  // Here `frames` counts even when not given, so a game without a display ends after 3600 frames
  // by default.
  HeadlessRunOptions options{sessionOptions(a), a.frames, pathOption(a.dump)};
  auto autoplayer = std::make_unique<Autoplayer>(a.seed, std::cout);
  // Taken before the move below: ownership goes to the session while the autoplayer stays at the
  // same address, so the run can still ask it for its progress.
  options.autoplayer = autoplayer.get();
  options.session.input = std::move(autoplayer);
  return reportingFailures(
      [&] {
        // The recorder takes ownership of the autoplayer and stands in its place as the session's
        // input. Building it inside this callback puts its failures under `reportingFailures`
        // together with those of the run. The headless clock is fixed, so the recorded time step
        // is a constant.
        if (!a.record.empty()) {
          auto recorder = std::make_unique<input::InputRecorder>(
              std::move(options.session.input), a.record, [] { return GameSession::frameTime; },
              std::vector<std::string>{"# topple play --record, headless: the autoplayer's touches"});
          options.recorder = recorder.get();
          options.session.input = std::move(recorder);
        }
        return runHeadless(std::move(options), std::cout, std::cerr);
      },
      std::cerr);
}

int play(const Arguments& a) {
  if (!render::displayAvailable()) return playHeadless(a);
  // The size 0 x 0 asks for a window that fits the desktop, unless --window gives one.
  WindowRunOptions options{sessionOptions(a), windowOptions(a, glm::ivec2(0)), pathOption(a.record)};
  options.session.advertsOnScreen = true;
  options.session.soundDevice = true;
  if (a.quality) options.quality = *a.quality == 0 ? render::RenderQuality::Low : render::RenderQuality::High;
  if (a.stats) options.stats = &std::cout;
  // The default of 3600 is not passed on: a game in a window has a frame limit only when --frames
  // was typed.
  return playInWindow(std::move(options), a.framesGiven ? std::optional(a.frames) : std::nullopt, pathOption(a.dump),
                      std::cout, std::cerr);
}

// The run's frames: headless, or drawn in a window (offscreen with --headless) for a screenshot.
int runFrames(HeadlessRunOptions options, const Arguments& a) {
  // Without a picture to take, headless needs no renderer at all. With one, the frames must be
  // drawn, so the run goes through an offscreen window instead.
  if (a.headless && a.screenshot.empty()) return runHeadless(std::move(options), std::cout, std::cerr);
  // Tests the options' count and not the argument's, since a replay may have put its own length
  // there. With 0 frames there would be no last frame to save.
  if (!a.screenshot.empty() && options.frames == 0) {
    std::cerr << "topple run: --screenshot needs at least one frame to draw\n";
    return badArguments;
  }
  render::WindowOptions window = windowOptions(a, referenceWindow);
  window.offscreen = a.headless;
  return runInWindow(std::move(options), window, pathOption(a.screenshot), std::cout, std::cerr);
}

int run(const Arguments& a) {
  HeadlessRunOptions options{sessionOptions(a), a.frames, pathOption(a.dump)};
  // `localTimeCheck` has already accepted this text. Without --now the start time stays unset and
  // the clock's time is used.
  if (!a.now.empty()) options.startTime = save::parseDateTime(a.now);
  if (a.autoplay) {
    // The session has a single input source, so scripted touches and the autoplayer exclude each
    // other.
    if (!a.inputFile.empty() || !a.taps.empty() || !a.holds.empty()) {
      std::cerr << "topple run: --autoplay makes its own touches; it takes no --input, --tap or --hold\n";
      return badArguments;
    }
    auto autoplayer = std::make_unique<Autoplayer>(
        a.seed, std::cout, a.noVideos ? Autoplayer::Videos::Never : Autoplayer::Videos::Sometimes,
        a.noFire ? Autoplayer::Shots::Never : Autoplayer::Shots::Aimed);
    options.autoplayer = autoplayer.get();
    options.untilLevels = a.untilLevels;
    options.session.input = std::move(autoplayer);
    return runFrames(std::move(options), a);
  }
  // These options reach only the autoplayer's branch above, so without it they are refused rather
  // than silently ignored. The message names the first one given in this order: --no-fire with
  // --until-levels 5 names --no-fire.
  if (a.noVideos || a.noFire || a.untilLevels > 0) {
    std::cerr << "topple run: "
              << (a.noVideos ? "--no-videos"
                  : a.noFire ? "--no-fire"
                             : "--until-levels")
              << " is how the autoplayer plays; it needs --autoplay\n";
    return badArguments;
  }
  // Declared outside the try block because it is needed after it; only the building of the script
  // may end in an `InputScriptError`.
  std::unique_ptr<input::ScriptedInput> script;
  try {
    script = scriptedInput(a);
  } catch (const input::InputScriptError& e) {
    std::cerr << "topple run: " << e.what() << "\n";
    return badArguments;
  }
  // Must come before the move in the next line, which leaves `script` null.
  replayAsRecorded(*script, a, options);
  options.session.input = std::move(script);
  return runFrames(std::move(options), a);
}

}  // namespace

// Parses first and acts afterwards: no command starts until the whole line has been accepted.
// Returns the exit code of the command, or `badArguments` when parsing fails.
int runCommandLine(int argc, char** argv) {
  CLI::App app{"Topple: knock the boxes off the course before they reach you."};
  // No subcommand means `play`, but the options of `play` belong to its subcommand: "topple
  // --stats" is refused while "topple play --stats" works.
  app.require_subcommand(0, 1);
  Arguments a;

  auto addSessionOptions = [&a](CLI::App* command) {
    command->add_option("--assets", a.assets,
                        "content folder (default: assets beside the executable, or TOPPLE_ASSETS)");
    command->add_option("--data-dir", a.dataDir,
                        "folder of the save files (default: TOPPLE_DATA_DIR or the per-user data folder)");
    command->add_option("--seed", a.seed, "seed of the random source")->check(seedCheck);
  };

  CLI::App* playCommand = app.add_subcommand("play", "play the game (the default command)");
  addSessionOptions(playCommand);
  // The option is kept so that its count can tell after parsing whether it was typed.
  CLI::Option* playFrames =
      playCommand->add_option("--frames", a.frames, "stop after this many frames (headless, without a display: 3600)")
          ->check(framesCheck);
  playCommand->add_flag("--fullscreen", a.fullscreen, "fill the screen");
  playCommand->add_option("--window", a.windowSize, "window size, e.g. 540x960 (default: fit the desktop)")
      ->check(windowSizeCheck);
  playCommand->add_option("--record", a.record, "write the session's input to this file, to replay with run --input");
  playCommand->add_option("--dump", a.dump, "write the final scene as JSON to this file");
  playCommand->add_flag("--stats", a.stats, "print a line a second: fps, frame ms, draw calls, GPU ms per pass");
  playCommand
      ->add_option("--quality", a.quality,
                   "render quality: 1 high, 0 low (a smaller shadow map); default: the settings' quality")
      ->check(CLI::Range(0, 1));

  CLI::App* runCommand =
      app.add_subcommand("run", "run the frame loop on a virtual 60 fps clock, in a window or headless");
  addSessionOptions(runCommand);
  runCommand->add_flag("--headless", a.headless, "run without a window (with --screenshot: drawn offscreen)");
  CLI::Option* runFramesOption =
      runCommand->add_option("--frames", a.frames, "number of frames to run (default: 3600, or a recording's own)")
          ->check(framesCheck);
  runCommand->add_option("--dump", a.dump, "write the final scene as JSON to this file");
  runCommand->add_option("--input", a.inputFile, "touches per frame from this script (docs/input-script.md)");
  runCommand->add_option("--tap", a.taps, "FRAME:X:Y: finger 0 down during that frame (repeatable)");
  runCommand->add_option("--hold", a.holds, "FIRST-LAST:X:Y: finger 0 down over those frames (repeatable)");
  runCommand->add_flag("--autoplay", a.autoplay, "play by itself through touches, one line per finished level");
  runCommand->add_option("--audio-out", a.audioOut,
                         "write the sound the run's frames made to this WAV file (48 kHz stereo, 16-bit)");
  runCommand->add_option("--screenshot", a.screenshot, "write the last frame's picture to this PNG file");
  runCommand->add_option("--window", a.windowSize, "window size, e.g. 540x960 (default: 720x1280)")
      ->check(windowSizeCheck);
  runCommand
      ->add_option("--now", a.now, "local time at the first frame, e.g. 2026-12-23T07:54:00 (default: the clock's)")
      ->check(localTimeCheck);
  runCommand->add_flag("--no-videos", a.noVideos, "with --autoplay: never ask for a video, restart after every crash");
  runCommand->add_flag("--no-fire", a.noFire, "with --autoplay: never shoot, as a player who only watches");
  runCommand
      ->add_option("--until-levels", a.untilLevels,
                   "with --autoplay, headless: stop once this many levels are finished (or the frames are run)")
      ->check(CLI::PositiveNumber);

  CLI::App* saveCommand = app.add_subcommand("save", "read and write save files");
  // Exactly one of the two commands below has to follow, which is why the dispatch at the end has
  // no case for `save` alone.
  saveCommand->require_subcommand(1);
  CLI::App* dumpCommand = saveCommand->add_subcommand("dump", "print every key: key, type, value");
  dumpCommand->add_option("FILE", a.saveFile, "save file")->required();
  CLI::App* setCommand = saveCommand->add_subcommand("set", "write one value and sync");
  setCommand->add_option("FILE", a.saveFile, "save file")->required();
  setCommand->add_option("KEY", a.saveKey, "key")->required();
  setCommand->add_option("TYPE", a.saveType, "int, int[], float[] or datetime")->required();
  // Type and value have no validator and go to `setSaveValue` as typed. A value with a space, such
  // as [-1, -1], must be quoted in the shell to arrive as one argument.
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
    // Every parse error returns the same code here instead of CLI11's own code for its kind.
    std::cerr << "topple: " << e.what() << "\n\n" << app.help();
    return badArguments;
  }

  // Both subcommands write the same field, so both counts are asked; the one belonging to the
  // command not used stays 0.
  a.framesGiven = runFramesOption->count() > 0 || playFrames->count() > 0;
  // A subcommand converts to true once it was parsed. `dump` and `set` are asked directly although
  // they sit below `save`, and what matches nothing, including an empty command line, falls
  // through to `play`.
  if (*runCommand) return run(a);
  if (*dumpCommand) return dumpSaveFile(a.saveFile, std::cout, std::cerr);
  if (*setCommand) return setSaveValue(a.saveFile, a.saveKey, a.saveType, a.saveValue, std::cerr);
  if (*checkCommand) return check(a);
  return play(a);
}

}  // namespace topple::app
