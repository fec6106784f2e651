#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace topple::app {

// `topple save dump FILE`: one line per key in listing order, key<TAB>type<TAB>value.
int dumpSaveFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
// `topple save set FILE KEY TYPE VALUE`: writes one value and syncs; creates the file if missing.
int setSaveValue(const std::filesystem::path& file, const std::string& key, const std::string& type,
                 const std::string& value, std::ostream& err);

}  // namespace topple::app
