/*
 * Builds a bank from a folder by joining two sources on the file stem: the decoded sound files and
 * the optional table of traits. The files are listed and sorted, the table is read whole, and then
 * each file is decoded and takes its entry out of the table. What the table still holds at the end
 * names a sound without a file, which is an error. A bad file or entry throws out of load, so no
 * partly filled bank is returned.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <vector>

#include "platform/audio/sound_decoder.h"
#include "platform/base/bounded_file.h"
#include "platform/base/json_text.h"

namespace topple::audio {
namespace {

// The match is exact, so a file ending in .WAV is passed over without an error.
bool isSoundFile(const std::filesystem::path& path) { return path.extension() == ".wav" || path.extension() == ".ogg"; }

std::string readWhole(const std::filesystem::path& path) {
  FileRead read = readBoundedFile(path);
  if (read.outcome != FileRead::Outcome::Read)
    throw SoundFileError(path.string() + ": " + (read.problem.empty() ? "cannot be read" : read.problem));
  return std::move(read.bytes);
}

// Both bounds are allowed. The key must be present, as at() throws nlohmann's own exception
// otherwise; readTraits passes only keys it has just met.
float numberIn(const nlohmann::json& entry, const char* key, float low, float high, const std::string& where) {
  const nlohmann::json& value = entry.at(key);
  if (!value.is_number() || value.get<double>() < low || value.get<double>() > high)
    throw SoundFileError(where + "/" + key + ": expected a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", got " + jsonPreview(value));
  return value.get<float>();
}

SoundTraits readTraits(const nlohmann::json& entry, const std::string& where) {
  if (!entry.is_object()) throw SoundFileError(where + ": expected an object, got " + jsonPreview(entry));
  SoundTraits traits;
  for (const auto& [key, value] : entry.items()) {
    if (key == "voices") {
      // A number written with a fraction is not an integer to nlohmann, so 4.0 is refused like
      // 4.5.
      if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 32)
        throw SoundFileError(where + "/voices: expected a whole number from 1 to 32, got " + jsonPreview(value));
      traits.voiceLimit = value.get<int>();
    } else if (key == "pitch_spread") {
      traits.pitchSpread = numberIn(entry, "pitch_spread", 0.0f, 0.5f, where);
    } else if (key == "gain") {
      traits.gain = numberIn(entry, "gain", 0.0f, 1.0f, where);
    } else {
      // Refused rather than skipped, since a misspelt key would otherwise leave its trait at the
      // default unnoticed.
      throw SoundFileError(where + ": unknown key \"" + key + "\" (voices, pitch_spread and gain are known)");
    }
  }
  return traits;
}

std::unordered_map<std::string, SoundTraits> readTable(const std::filesystem::path& file) {
  std::unordered_map<std::string, SoundTraits> table;
  // The table is optional: without it every sound keeps the default traits.
  if (!std::filesystem::exists(file)) return table;
  nlohmann::json document;
  try {
    document = parseJsonText(readWhole(file));
  } catch (const JsonTextError& e) {
    // The parser's message knows only the place in the text, so the file is named here. An error
    // from readWhole already names it and passes through.
    throw SoundFileError(file.string() + ": " + e.what());
  }
  if (!document.is_object()) throw SoundFileError(file.string() + ": expected an object of sounds by name");
  for (const auto& [stem, entry] : document.items()) table[stem] = readTraits(entry, file.string() + ": /" + stem);
  return table;
}

}  // namespace

SoundBank SoundBank::load(const std::filesystem::path& folder) {
  SoundBank bank;
  if (!std::filesystem::is_directory(folder)) return bank;
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    if (isSoundFile(item.path())) files.push_back(item.path());
  // Ids by name, so that a folder gives the same voice groups however the system lists it.
  std::sort(files.begin(), files.end());
  const auto sameStem =
      std::adjacent_find(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.stem() == b.stem(); });
  if (sameStem != files.end())
    throw SoundFileError(sameStem[1].string() + ": a second file for the sound \"" + sameStem->stem().string() + "\"");
  auto table = readTable(folder / tableFile);
  for (const auto& file : files) {
    const std::string stem = file.stem().string();
    // The reference stays good as more sounds are added, because an unordered_map does not move
    // its elements when it grows.
    BankedSound& sound = bank.sounds_[stem];
    sound.clip = decodeSound(readWhole(file), file.string());
    // The entry was added just above and counts itself, so the first sound gets id 1, not 0.
    sound.id = static_cast<int>(bank.sounds_.size());
    if (auto listed = table.find(stem); listed != table.end()) {
      sound.traits = listed->second;
      table.erase(listed);
    }
  }
  // With several entries left over, the message names whichever the unordered map holds first.
  if (!table.empty())
    throw SoundFileError((folder / tableFile).string() + ": /" + table.begin()->first +
                         ": no sound file of that name (.wav or .ogg) beside it");
  return bank;
}

const BankedSound* SoundBank::find(std::string_view stem) const {
  auto it = sounds_.find(std::string(stem));
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace topple::audio
