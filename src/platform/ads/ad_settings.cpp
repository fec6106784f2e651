/*
 * Turns JSON settings text and environment variables into one AdSettings, or throws an
 * AdSettingsError listing what is wrong. The text is parsed first, a Section for each JSON object
 * then checks its keys and copies the good values, and the environment is laid over the result.
 * Both stages append to one shared fault list and carry on, so a single run reports problems from
 * both. Bytes that cannot be read or parsed, or whose root is not an object, throw at once, before
 * the environment is looked at.
 */
#include "platform/ads/ad_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_settings_error.h"
#include "platform/base/bounded_file.h"
#include "platform/base/json_text.h"
#include "platform/base/std_compat.h"

namespace topple::ads {

namespace {

using Faults = std::vector<std::string>;
using nlohmann::json;

// Picks both the range in fits and its wording in expectation, so the two must change together.
enum class NumberKind { Seconds, Rate };

// An hour: far longer than any advert or load takes, and short enough that a wait, once added
// to the clock, stays a time the game can count.
constexpr double maxSeconds = 3600.0;

std::string expectation(NumberKind kind) {
  return kind == NumberKind::Seconds
             ? "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(maxSeconds))
             : "expected a number from 0 to 1";
}

// Both ends are included: a Rate of 1 fits and 1.01 does not, and 3600 Seconds fits. Infinity and
// not-a-number never fit.
bool fits(double value, NumberKind kind) {
  if (!std::isfinite(value) || value < 0.0) return false;
  return value <= (kind == NumberKind::Seconds ? maxSeconds : 1.0);
}

// ---------------------------------------------------------------- the file

// What one JSON object of the file holds, with the faults it reports named by file and pointer.
struct Section {
  // Borrowed, like the fault list below: the parsed document must outlive the Section.
  const json& object;
  std::string file;
  std::string pointer;  // of the object itself, "" for the root
  Faults& faults;

  // In the section "/simulation" the key "seed" is named "/simulation/seed"; the root's empty
  // pointer gives "/appId".
  void fault(const std::string& key, const std::string& message) const {
    faults.push_back(file + ": " + pointer + "/" + key + ": " + message);
  }
  // Reports a missing key itself, so callers just return on nullptr. A key holding JSON null does
  // count as present and then fails the caller's type check.
  const json* member(const std::string& key) const {
    auto it = object.find(key);
    if (it != object.end()) return &*it;
    fault(key, "missing");
    return nullptr;
  }
  // A misspelt key gives two faults: "sede" is not a setting, and "seed" is missing.
  void rejectUnknown(std::initializer_list<const char*> known) const {
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) == known.end())
        fault(key, "is not a setting");
    }
  }
  // After a fault the id keeps its earlier value, which no caller sees because adSettingsFromBytes
  // then throws.
  void readId(const char* key, std::string& id) const {
    const json* value = member(key);
    if (value == nullptr) return;
    if (value->is_string() && !value->get<std::string>().empty()) id = value->get<std::string>();
    else fault(key, "expected a text that is not empty, got " + jsonPreview(*value));
  }
  // Whole numbers are accepted too, so 2 reads as 2.0; a quoted "2" is a fault.
  void readNumber(const char* key, NumberKind kind, double& number) const {
    const json* value = member(key);
    if (value == nullptr) return;
    if (value->is_number() && fits(value->get<double>(), kind)) number = value->get<double>();
    else fault(key, expectation(kind) + ", got " + jsonPreview(*value));
  }
  void readSeed(const char* key, std::uint64_t& seed) const {
    const json* value = member(key);
    if (value == nullptr) return;
    // Read as an integer, never through double, which would round seeds above 2^53. -1 and 1.0 are
    // both refused.
    if (value->is_number_unsigned()) seed = value->get<std::uint64_t>();
    else fault(key, "expected a whole number, 0 or more, got " + jsonPreview(*value));
  }
};

json parseDocument(std::string_view bytes, const std::string& name) {
  try {
    return parseJsonText(bytes);
  } catch (const JsonTextError& e) {
    throw AdSettingsError({name + ": broken JSON: " + e.what()});
  }
}

std::string readBytes(const std::filesystem::path& file) {
  FileRead read = readBoundedFile(file);
  if (read.outcome != FileRead::Outcome::Read)
    throw AdSettingsError({file.string() + ": cannot be read: " + read.problem});
  // A member is not moved implicitly on return, so without std::move the bytes would be copied.
  return std::move(read.bytes);
}

void readSettings(std::string_view bytes, const std::string& name, AdSettings& settings, Faults& faults) {
  // Kept in a local for the whole function, since both sections refer into it.
  const json document = parseDocument(bytes, name);
  if (!document.is_object()) throw AdSettingsError({name + ": /: expected an object of settings"});
  const Section root{document, name, "", faults};
  // A new setting needs its key here as well as a read below, or every file that holds it is
  // refused.
  root.rejectUnknown({"appId", "interstitialId", "videoId", "simulation"});
  root.readId("appId", settings.ids.appId);
  root.readId("interstitialId", settings.ids.interstitialId);
  root.readId("videoId", settings.ids.videoId);
  const json* simulation = root.member("simulation");
  // The missing object is already one fault; its inner keys are not reported on top.
  if (simulation == nullptr) return;
  if (!simulation->is_object()) {
    root.fault("simulation", "expected an object of settings, got " + jsonPreview(*simulation));
    return;
  }
  const Section sim{*simulation, name, "/simulation", faults};
  sim.rejectUnknown({"loadDelaySeconds", "failureRate", "showSeconds", "screenShowSeconds", "seed"});
  sim.readNumber("loadDelaySeconds", NumberKind::Seconds, settings.simulation.loadDelaySeconds);
  sim.readNumber("failureRate", NumberKind::Rate, settings.simulation.failureRate);
  sim.readNumber("showSeconds", NumberKind::Seconds, settings.simulation.showSeconds);
  sim.readNumber("screenShowSeconds", NumberKind::Seconds, settings.simulation.screenShowSeconds);
  sim.readSeed("seed", settings.simulation.seed);
}

// ---------------------------------------------------------------- the environment

void overrideId(const char* variable, std::string& id, Faults& faults) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return;
  // An empty variable is a fault, not a quiet return to the file's id.
  if (*value == '\0') faults.push_back(std::string(variable) + ": is set but empty; unset it to use the file's id");
  else id = value;
}

void overrideNumber(const char* variable, NumberKind kind, double& number, Faults& faults) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return;
  const std::string_view text(value);
  double parsed = 0.0;
  const auto [end, error] = compat::fromChars(text.data(), text.data() + text.size(), parsed);
  // The number must use up the whole text: "2s" parses as 2 but stops before the "s", so it is
  // refused.
  if (error == std::errc() && end == text.data() + text.size() && fits(parsed, kind)) number = parsed;
  else faults.push_back(std::string(variable) + ": " + expectation(kind) + ", got \"" + value + "\"");
}

// An override replaces a value but does not withdraw a fault: a file with failureRate 2 is still
// refused when TOPPLE_AD_FAILURE_RATE is 0.5.
void readEnvironment(AdSettings& settings, Faults& faults) {
  overrideId("TOPPLE_AD_APP_ID", settings.ids.appId, faults);
  overrideId("TOPPLE_AD_INTERSTITIAL_ID", settings.ids.interstitialId, faults);
  overrideId("TOPPLE_AD_VIDEO_ID", settings.ids.videoId, faults);
  overrideNumber("TOPPLE_AD_LOAD_DELAY", NumberKind::Seconds, settings.simulation.loadDelaySeconds, faults);
  overrideNumber("TOPPLE_AD_FAILURE_RATE", NumberKind::Rate, settings.simulation.failureRate, faults);
  overrideNumber("TOPPLE_AD_SHOW_SECONDS", NumberKind::Seconds, settings.simulation.showSeconds, faults);
  overrideNumber("TOPPLE_AD_SCREEN_SHOW_SECONDS", NumberKind::Seconds, settings.simulation.screenShowSeconds, faults);
}

}  // namespace

AdSettings adSettingsFromBytes(std::string_view bytes, const std::string& sourceName) {
  AdSettings settings;
  Faults faults;
  readSettings(bytes, sourceName, settings, faults);
  // Runs after the file so that its values win.
  readEnvironment(settings, faults);
  if (!faults.empty()) throw AdSettingsError(std::move(faults));
  return settings;
}

AdSettings loadAdSettings(const std::filesystem::path& file) {
  return adSettingsFromBytes(readBytes(file), file.string());
}

}  // namespace topple::ads
