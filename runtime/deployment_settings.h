// Loading the deployment settings file of the data folder (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// The settings file, relative to the data folder.
constexpr const char* kDeploymentFile = "deployment.json";

// Reads DIR/deployment.json: one object of string values under the known keys. A missing
// file leaves every setting empty. On a broken file every setting stays empty and `error`
// names the file and what is wrong; the values themselves never appear in a message.
bool LoadDeploymentSettings(const std::string& dataDir, std::string& error);

}  // namespace vd::runtime
