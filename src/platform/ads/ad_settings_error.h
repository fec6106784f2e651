#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace topple::ads {

// The ad settings cannot be used. Carries every fault found, each naming the file and the JSON
// pointer of the setting ("assets/ads.json: /simulation/failureRate: ...") or the environment
// variable ("TOPPLE_AD_LOAD_DELAY: ...") and what is wrong.
class AdSettingsError : public std::runtime_error {
 public:
  explicit AdSettingsError(std::vector<std::string> faults)
      : std::runtime_error(join(faults)), faults_(std::move(faults)) {}

  const std::vector<std::string>& faults() const { return faults_; }

 private:
  static std::string join(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& f : faults) text += (text.empty() ? "" : "\n") + f;
    return text;
  }
  std::vector<std::string> faults_;
};

}  // namespace topple::ads
