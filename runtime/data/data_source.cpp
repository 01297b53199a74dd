/*
 * Reads the scene list of a data folder, checks it in full, and makes it the source from which the
 * engine loads scenes. InstallDataSource fills a separate Registry through ReadRegistry and moves
 * it into place only when the whole list has passed, so a failed install leaves the previous one
 * in force. Later lookups, from the engine's callback or through SceneFile, go to that one
 * installed Registry, which also supplies the data folder and the first scene.
 */
#include "runtime/data/data_source.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/value.h"
#include "runtime/data/json_value.h"
#include "runtime/data/scene_builder.h"
#include "runtime/engine.h"

namespace vd::runtime {

namespace {

constexpr const char* kRegistryFile = "scenes.json";

// A span of level numbers that share one file; both ends belong to it.
struct Range {
    int64_t from = 0, to = 0;
    std::string file;
};

// The parsed scenes.json with the folder it came from; dataDir is empty while nothing is
// installed. ReadRegistry lets no two ranges overlap, so their order does not affect a lookup.
struct Registry {
    std::string dataDir;
    std::string first;
    std::map<std::string, std::string> scenes;
    std::vector<Range> ranges;
};

Registry& installed() {
    static Registry r;
    return r;
}

// Level names: plain decimal numbers, no sign and no leading zero.
bool DecimalName(const std::string& s, int64_t& n) {
    // Eighteen digits reach at most 999999999999999999, which fits int64_t, so the sum below
    // cannot overflow. "0" passes and "07" does not, which leaves one spelling per number.
    if (s.empty() || s.size() > 18 || (s.size() > 1 && s[0] == '0')) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// A listed name wins over a range: with "7" under scenes and a range of 1 to 70, "7" gets its own
// file and "8" the range's. An empty result means the name is unknown.
std::string Lookup(const Registry& r, const std::string& name) {
    if (auto it = r.scenes.find(name); it != r.scenes.end()) return it->second;
    int64_t n = 0;
    if (DecimalName(name, n))
        for (const Range& range : r.ranges)
            if (n >= range.from && n <= range.to) return range.file;
    return {};
}

bool FileExists(const std::string& dir, const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(dir) / file, ec);
}

bool ReadRange(const std::string& dir, const Value& v, const std::string& where, Range& out,
               std::string& error) {
    if (!v.isObject()) {
        error = where + "expected {\"from\": N, \"to\": N, \"file\": FILE}, got " + v.kindName();
        return false;
    }
    for (const auto& [key, val] : v.asObject()) {
        if (key == "from" || key == "to") {
            if (!val.isInt() || val.asInt() < 0) {
                error = where + "\"" + key + "\" must be a whole number from 0, got " + val.dump();
                return false;
            }
            (key == "from" ? out.from : out.to) = val.asInt();
        } else if (key == "file") {
            if (!val.isString()) {
                error = where + "\"file\" must be a string, got " + val.kindName();
                return false;
            }
            out.file = val.asString();
        } else {
            error = where + "unknown key \"" + key + "\"";
            return false;
        }
    }
    // Absent bounds would pass unnoticed as the default 0, so presence is checked by key.
    if (!v.find("from") || !v.find("to") || !v.find("file")) {
        error = where + "needs \"from\", \"to\" and \"file\"";
        return false;
    }
    if (out.from > out.to) {
        error = where + "\"from\" is above \"to\"";
        return false;
    }
    if (!FileExists(dir, out.file)) {
        error = where + out.file + " not found";
        return false;
    }
    return true;
}

// Fills out as it goes and stops at the first error, so on false the caller must discard what is
// in it.
bool ReadRegistry(const std::string& dir, Registry& out, std::string& error) {
    const std::string prefix = std::string(kRegistryFile) + ": ";
    Value doc;
    std::string err;
    if (!ParseJsonFile((std::filesystem::path(dir) / kRegistryFile).string(), doc, err)) {
        error = prefix + err;
        return false;
    }
    if (!doc.isObject()) {
        error = prefix + "expected an object, got " + doc.kindName();
        return false;
    }
    out.dataDir = dir;
    for (const auto& [key, val] : doc.asObject()) {
        if (key == "first") {
            if (!val.isString()) {
                error = prefix + "\"first\" must be a scene name, got " + val.kindName();
                return false;
            }
            out.first = val.asString();
        } else if (key == "scenes") {
            if (!val.isObject()) {
                error = prefix + "\"scenes\" must be an object, got " + val.kindName();
                return false;
            }
            for (const auto& [name, file] : val.asObject()) {
                std::string where = prefix + "scene \"" + name + "\": ";
                if (!file.isString()) {
                    error = where + "expected a file name, got " + file.kindName();
                    return false;
                }
                // This also keeps out an empty file name, since the folder itself is not a regular
                // file. Lookup relies on that, as its empty result stands for an unknown name.
                if (!FileExists(dir, file.asString())) {
                    error = where + file.asString() + " not found";
                    return false;
                }
                out.scenes[name] = file.asString();
            }
        } else if (key == "ranges") {
            if (!val.isArray()) {
                error = prefix + "\"ranges\" must be an array, got " + val.kindName();
                return false;
            }
            const auto& list = val.asArray();
            for (size_t i = 0; i < list.size(); ++i) {
                std::string where = prefix + "ranges[" + std::to_string(i) + "]: ";
                Range r;
                if (!ReadRange(dir, list[i], where, r, error)) return false;
                for (size_t j = 0; j < out.ranges.size(); ++j) {
                    // Two ranges share a number when each starts no later than the other ends: 1
                    // to 70 clashes with 70 to 90 but not with 71 to 90. Comparing with the
                    // earlier ranges alone covers each pair once.
                    if (r.from <= out.ranges[j].to && out.ranges[j].from <= r.to) {
                        error = where + "overlaps ranges[" + std::to_string(j) + "]";
                        return false;
                    }
                }
                out.ranges.push_back(std::move(r));
            }
        } else {
            error = prefix + "unknown key \"" + key + "\"";
            return false;
        }
    }
    // Checked after the loop because "first" may be written before the scenes and ranges it refers
    // to. It may also name a number inside a range; leaving it out is allowed.
    if (!out.first.empty() && Lookup(out, out.first).empty()) {
        error = prefix + "\"first\" names no listed scene (\"" + out.first + "\")";
        return false;
    }
    return true;
}

}  // namespace

bool InstallDataSource(const std::string& dataDir, std::string& error) {
    Registry reg;
    if (!ReadRegistry(dataDir, reg, error)) return false;
    // In place before the engine gets its callback, which reads installed().
    installed() = std::move(reg);
    Engine::Get().setSceneSource(
        [](const std::string& name, std::string& err) -> std::unique_ptr<SceneBuild> {
            // Looks at the registry as it is at the time of the call, not at a copy. After
            // UninstallDataSource this callback therefore finds no name, and returns nullptr with
            // an error.
            std::string file = SceneFile(name, err);
            if (file.empty()) return nullptr;
            // The builder takes its strings by value, so a later install does not change the
            // folder or file of a scene under way.
            return std::make_unique<SceneBuilder>(name, installed().dataDir, file);
        });
    return true;
}

void UninstallDataSource() {
    installed() = Registry{};
}

const std::string& FirstSceneName() {
    return installed().first;
}

// The reference is to the installed registry's own string, so its text changes with the next
// install or uninstall; copy it to keep the value.
const std::string& DataDir() {
    return installed().dataDir;
}

std::string SceneFile(const std::string& name, std::string& error) {
    std::string file = Lookup(installed(), name);
    if (file.empty()) error = "not listed in " + std::string(kRegistryFile);
    return file;
}

}  // namespace vd::runtime
