// Values a deployment supplies (advertising identifiers, attribution key, store pages, social
// links), read from the data folder's settings file. Never compiled in, never logged.
#pragma once

#include <string>
#include <vector>

namespace vd::Deployment {

// The value of a setting; "" when the file leaves it empty or does not have it.
const std::string& Setting(const std::string& key);
// The names of every setting the game reads.
const std::vector<std::string>& Keys();
// Sets one value in memory (tests; the headless driver never does).
void SetSetting(const std::string& key, const std::string& value);

}  // namespace vd::Deployment
