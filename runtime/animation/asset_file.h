// Loading one animation asset from its JSON file in the data folder (runtime-internal).
#pragma once

#include <memory>
#include <string>

#include "platform/value.h"
#include "runtime/data/assets.h"

namespace vd::runtime {

// Whether `name` stays inside its folder: no empty parts, no "." or "..", no leading slash.
bool SafeAssetName(const std::string& name);

// Reads FOLDER/NAME.json and builds the asset with `load`; errors name the file.
template <class T>
std::shared_ptr<void> LoadAssetFile(const char* folder, const std::string& name,
                                    std::shared_ptr<T> (*load)(const Value&, const std::string&,
                                                               std::string&),
                                    std::string& error) {
    const std::string file = std::string(folder) + "/" + name + ".json";
    if (!SafeAssetName(name)) {
        error = "bad asset name \"" + name + "\"";
        return nullptr;
    }
    const Value* json = Assets::ReadJson(file, error);
    if (!json) return nullptr;
    std::shared_ptr<T> asset = load(*json, name, error);
    if (!asset) error = file + ": " + error;
    return asset;
}

}  // namespace vd::runtime
