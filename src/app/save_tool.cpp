/*
 * Lists or edits a save file for the command line, sending messages to the error stream and
 * answering with an exit code. 0 is success, 1 means the file is missing, unreadable or could not
 * be written, and 2 means a bad type, value or key. Setting parses the value before it looks at
 * the file, and opens the store only after a trial read has succeeded.
 */
#include "app/save_tool.h"

#include <stdexcept>
#include <system_error>

#include "platform/save/kvs_file.h"

namespace topple::app {

namespace {

// Anything but a plain "nothing there" (a name too long, a folder) is for the reader to explain.
bool nothingAt(const std::filesystem::path& file) {
  // The link itself is examined, not its target, so a dangling link counts as something there.
  std::error_code error;
  return std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

int dumpSaveFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  if (nothingAt(file)) {
    err << "topple save dump: no save file at " << file.string() << "\n";
    return 1;
  }
  // The whole file is read before the first line goes out, so a failed read leaves no partial
  // listing.
  std::vector<save::Entry> entries;
  try {
    entries = save::KvsFile::read(file);
  } catch (const std::runtime_error& e) {
    err << "topple save dump: " << e.what() << "\n";
    return 1;
  }
  for (const save::Entry& entry : entries)
    out << entry.key << '\t' << save::typeName(save::typeOf(entry.value)) << '\t' << save::valueText(entry.value)
        << '\n';
  return 0;
}

int setSaveValue(const std::filesystem::path& file, const std::string& key, const std::string& type,
                 const std::string& value, std::ostream& err) {
  save::Value parsed;
  try {
    parsed = save::parseValue(type, value);
  } catch (const std::invalid_argument& e) {
    err << "topple save set: " << e.what() << "\n";
    return 2;
  }
  // A support tool never sets the player's unusable file aside: it refuses instead.
  if (!nothingAt(file)) {
    try {
      save::KvsFile::read(file);
    } catch (const std::runtime_error& e) {
      err << "topple save set: " << e.what() << "\n";
      return 1;
    }
  }
  auto save = save::KvsFile::open(file);
  try {
    save->saveValue(key, std::move(parsed));
  } catch (const std::invalid_argument& e) {
    err << "topple save set: " << e.what() << "\n";
    return 2;
  }
  // The new value counts as saved only once the sync succeeds.
  if (!save->sync()) {
    err << "topple save set: could not write " << file.string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace topple::app
