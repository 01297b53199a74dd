/*
 * Keeps one table for the whole process: layer names and a symmetric matrix in which a set bit
 * means that two layers do not collide. It starts as the built-in table and is replaced whole,
 * either by LoadLayerTable or by Get, which looks for a file when the data folder has changed; a
 * successful explicit load stops that looking until ResetLayerTable. New tables are parsed aside
 * and moved in only when entirely valid. LayerMask answers its queries through Get.
 */
#include "runtime/physics/layer_table.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/physics.h"
#include "runtime/data/data_source.h"
#include "runtime/data/json_value.h"

namespace vd {
namespace runtime {

namespace {

constexpr const char* kLayerFile = "layers.json";

// Set only by a load that succeeded; Get then no longer looks at the data folder.
bool explicitlyLoaded = false;
std::string checkedDir;  // data folder whose layers.json was looked for

std::string LayerFilePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / kLayerFile).string();
}

}  // namespace

// Writes both rows, so that the answer does not depend on the order of the two layers. Numbers out
// of range change nothing and are not counted, while a call that sets a bit to the value it
// already has still counts as a change.
void LayerTable::SetIgnored(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) return;
    ++matrixChanges_;
    if (ignore) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

// Does not check the range, so callers must pass 0 to 31. The live matrix follows only at the next
// ResetMatrix.
void LayerTable::SetDefaultIgnored(int a, int b) {
    defaults_[a] |= 1u << b;
    defaults_[b] |= 1u << a;
}

int LayerTable::NameToLayer(const std::string& name) const {
    // Unnamed layers hold an empty string, so an empty name would match the first of them, which
    // is 3 in the built-in table.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return InRange(layer) ? names_[layer] : none;
}

LayerTable LayerTable::BuiltIn() {
    LayerTable t;
    const std::pair<int, const char*> layers[] = {
        {0, "Default"},   {1, "TransparentFX"},    {2, "Ignore Raycast"}, {4, "Water"},
        {5, "UI"},        {8, "Ground"},           {9, "Enemy"},          {10, "EnemyBodyPart"},
        {11, "Fortress"}, {12, "EnemyProjectile"}, {13, "Arrow"},         {14, "Effect"}};
    for (const auto& [n, name] : layers) t.names_[n] = name;
    // A layer paired with itself: by default arrows pass through arrows, and likewise enemies and
    // enemy projectiles among their own kind.
    t.SetDefaultIgnored(13, 13);
    t.SetDefaultIgnored(9, 9);
    t.SetDefaultIgnored(12, 12);
    // Copies the defaults into the live matrix, which until then is all zero and lets every pair
    // collide.
    t.ResetMatrix();
    return t;
}

bool LayerTable::FromValue(const Value& v, LayerTable& out, std::string& error) {
    if (!v.isObject()) {
        error = "expected an object with \"layers\" and \"ignoreCollisions\"";
        return false;
    }
    // Filled aside and moved to `out` at the very end, so an error on the way leaves `out`
    // untouched.
    LayerTable t;
    const Value* layers = nullptr;
    const Value* ignore = nullptr;
    // Only notes where the two parts are. The names must be read before the pairs that use them,
    // whatever order the file has them in.
    for (const auto& [key, val] : v.asObject()) {
        if (key == "layers")
            layers = &val;
        else if (key == "ignoreCollisions")
            ignore = &val;
        else {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (!layers || !layers->isObject()) {
        error = "\"layers\" must be an object of layer names and numbers";
        return false;
    }
    for (const auto& [name, num] : layers->asObject()) {
        if (name.empty()) {
            error = "a layer name is empty";
            return false;
        }
        if (!num.isInt() || num.asInt() < 0 || num.asInt() > 31) {
            error = "layer \"" + name + "\": expected a number from 0 to 31, got " + num.dump();
            return false;
        }
        std::string& slot = t.names_[num.asInt()];
        // A filled slot means that an earlier name took this number.
        if (!slot.empty()) {
            error = "layer " + std::to_string(num.asInt()) + " is named twice (\"" + slot +
                    "\" and \"" + name + "\")";
            return false;
        }
        slot = name;
    }
    // Optional: without it every pair of layers collides.
    if (ignore) {
        if (!ignore->isArray()) {
            error = "\"ignoreCollisions\" must be an array of [layer, layer] pairs";
            return false;
        }
        for (const Value& pair : ignore->asArray()) {
            if (!pair.isArray() || pair.size() != 2 || !pair.asArray()[0].isString() ||
                !pair.asArray()[1].isString()) {
                error = "\"ignoreCollisions\": expected a pair of layer names, got " + pair.dump();
                return false;
            }
            int a = t.NameToLayer(pair.asArray()[0].asString());
            int b = t.NameToLayer(pair.asArray()[1].asString());
            if (a < 0 || b < 0) {
                error = "\"ignoreCollisions\": unknown layer in " + pair.dump();
                return false;
            }
            t.SetDefaultIgnored(a, b);
        }
    }
    t.ResetMatrix();
    out = std::move(t);
    return true;
}

LayerTable& LayerTable::Current() {
    static LayerTable table = BuiltIn();
    return table;
}

LayerTable& LayerTable::Get() {
    LayerTable& table = Current();
    if (explicitlyLoaded) return table;
    const std::string& dir = DataDir();
    if (dir == checkedDir) return table;
    // Noted before reading, so that a missing or broken file is tried once per folder and reported
    // once, not on every call.
    checkedDir = dir;
    // With an error code the lookup does not throw; a failed one counts as no file.
    std::error_code ec;
    if (dir.empty() || !std::filesystem::exists(LayerFilePath(dir), ec)) return table;
    Value v;
    std::string error;
    LayerTable loaded;
    if (!ParseJsonFile(LayerFilePath(dir), v, error) || !FromValue(v, loaded, error)) {
        std::fprintf(stderr, "Valdrenne: %s: %s; using the built-in layer table\n",
                     LayerFilePath(dir).c_str(), error.c_str());
        return table;
    }
    table = std::move(loaded);
    return table;
}

void LoadLayerTable(const std::string& dataDir, std::string& error) {
    error.clear();
    const std::string path = LayerFilePath(dataDir);
    Value v;
    std::string why;
    LayerTable loaded;
    if (!ParseJsonFile(path, v, why) || !LayerTable::FromValue(v, loaded, why)) {
        error = path + ": " + why;
        return;
    }
    // The change count is static and not part of the table, so replacing the table does not set it
    // back; the parse has already raised it.
    LayerTable::Current() = std::move(loaded);
    explicitlyLoaded = true;
}

void ResetLayerTable() {
    LayerTable::Current() = LayerTable::BuiltIn();
    explicitlyLoaded = false;
    // Makes the next Get look into the data folder again, even if it is the same one.
    checkedDir.clear();
}

}  // namespace runtime

// ---- LayerMask ----

int LayerMask::NameToLayer(const std::string& name) {
    return runtime::LayerTable::Get().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return runtime::LayerTable::Get().LayerToName(layer);
}

// Unknown names are skipped. With the built-in table, "Default" and "Enemy" give bits 0 and 9, so
// 1 + 512 = 513.
LayerMask LayerMask::GetMask(const std::vector<std::string>& names) {
    LayerMask m;
    for (const std::string& n : names) {
        int l = NameToLayer(n);
        // Shifted as unsigned, since layer 31 lands on the sign bit.
        if (l >= 0) m.value |= static_cast<int>(1u << l);
    }
    return m;
}

}  // namespace vd
