/*
 * Keeps the deployment settings as one in-memory map from name to text. LoadDeploymentSettings
 * replaces the map from the JSON file in the data folder, Setting reads it, SetSetting writes
 * single entries, and an engine reset empties it.
 */
#include "runtime/deployment_settings.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/deployment.h"
#include "runtime/data/json_value.h"
#include "runtime/engine.h"

namespace vd {

namespace {
const std::vector<std::string> kKeys = {"rewardAppId",      "rewardAdsId",  "attributionDevKey",
                                        "attributionAppId", "gameUrlPT",    "gameUrlEN",
                                        "allGamesUrl",      "facebookLink", "twitterLink"};

// A function-local static is built on first use, so it does not depend on the order in which
// globals of different files are initialised.
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}

// Tests set values of their own; the file's values come back only by loading it again.
[[maybe_unused]] const bool kResetHooked = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] { values().clear(); });
    return true;
}();
}  // namespace

namespace Deployment {

// Returns a reference into the map, or to a lasting empty string for an absent key; a later load
// or reset ends the life of the former.
const std::string& Setting(const std::string& key) {
    static const std::string none;
    auto it = values().find(key);
    return it == values().end() ? none : it->second;
}

const std::vector<std::string>& Keys() {
    return kKeys;
}

void SetSetting(const std::string& key, const std::string& value) {
    values()[key] = value;
}

}  // namespace Deployment

namespace runtime {

bool LoadDeploymentSettings(const std::string& dataDir, std::string& error) {
    values().clear();
    const std::string path = (std::filesystem::path(dataDir) / kDeploymentFile).string();
    std::error_code ec;
    // The error code overload reports false instead of throwing, so a path that cannot be examined
    // counts as missing.
    if (!std::filesystem::exists(path, ec)) return true;
    Value doc;
    std::string why;
    if (!ParseJsonFile(path, doc, why)) {
        error = path + ": " + why;
        return false;
    }
    if (!doc.isObject()) {
        error = path + ": expected an object of settings";
        return false;
    }
    // Collected apart and moved in at the end, so a bad entry after good ones leaves no half-read
    // settings.
    std::map<std::string, std::string> read;
    for (const auto& [key, v] : doc.asObject()) {
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
            error = path + ": unknown setting \"" + key + "\"";
            return false;
        }
        if (!v.isString()) {
            error = path + ": setting \"" + key + "\" must be a string";
            return false;
        }
        read[key] = v.asString();
    }
    values() = std::move(read);
    return true;
}

}  // namespace runtime
}  // namespace vd
