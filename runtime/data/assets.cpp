/*
 * Loads named assets of the installed data folder on demand and keeps them, so a later request
 * gets the same object. Each data folder has its own Space of assets, templates and parsed files,
 * picked through DataDir() at each call, while the loaders are shared by all folders. Get runs the
 * loader of a kind, the built-in clip loader takes its entry from ReadJson, and Template has a
 * TreeBuilder make an object tree. Failed templates and files are remembered with their message
 * until Clear.
 */
#include "runtime/data/assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "runtime/data/data_source.h"
#include "runtime/data/json_value.h"
#include "runtime/data/tree_builder.h"
#include "runtime/engine.h"

namespace vd::runtime {

namespace {

constexpr const char* kClipsFile = "audio/clips.json";

struct JsonFile {
    bool ok = false;
    Value value;
    std::string error;
};

// Everything loaded from one data folder.
struct Space {
    std::map<std::string, std::shared_ptr<void>> assets;  // by kind + '\n' + name
    std::map<std::string, std::unique_ptr<GameObject>> templates;
    std::map<std::string, std::string> templateErrors;  // a broken file stays broken
    std::map<std::string, JsonFile> files;
};

std::shared_ptr<void> LoadClip(const std::string& name, std::string& error);

struct State {
    std::map<std::string, Assets::Loader> kinds;
    std::map<std::string, Space> spaces;  // by data folder
    std::vector<std::string> loading;     // templates being built, outermost first

    // Runs at the first use of state(), so the reset hook is added just once.
    State() {
        kinds["clip"] = &LoadClip;
        Engine::Get().hooks().onReset.push_back([] { Assets::Clear(); });
    }
};

State& state() {
    static State s;
    return s;
}

Space& space() {
    // Creates the Space on first use. Adding entries to a std::map does not move the others, so
    // Get and Template can hold this reference while a nested load adds more; Clear ends it.
    return state().spaces[DataDir()];
}

std::string InDataDir(const std::string& file) {
    const std::string& dir = DataDir();
    return dir.empty() ? file : (std::filesystem::path(dir) / file).string();
}

std::shared_ptr<void> LoadClip(const std::string& name, std::string& error) {
    const Value* file = Assets::ReadJson(kClipsFile, error);
    if (!file) return nullptr;
    const Value* clips = file->find("clips");
    // With "clips" already found, a size other than 1 means there are further top-level keys,
    // which are refused.
    if (!clips || !clips->isObject() || file->size() != 1) {
        error = std::string(kClipsFile) +
                ": expected {\"clips\": {NAME: {\"length\": SECONDS, "
                "\"recipe\": {...}}}}";
        return nullptr;
    }
    const Value* entry = clips->find(name);
    if (!entry) {
        error = "no clip \"" + name + "\" in " + kClipsFile;
        return nullptr;
    }
    std::string where = std::string(kClipsFile) + ": clip \"" + name + "\": ";
    if (!entry->isObject()) {
        error = where + "expected an object, got " + entry->kindName();
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    for (const auto& [key, val] : entry->asObject()) {
        if (key == "length") {
            if (!val.isNumber() || val.asNumber() <= 0) {
                error =
                    where + "\"length\" must be a positive number of seconds, got " + val.dump();
                return nullptr;
            }
            clip->length = static_cast<float>(val.asNumber());
        } else if (key == "recipe") {
            if (!val.isObject()) {
                error = where + "\"recipe\" must be an object, got " + val.kindName();
                return nullptr;
            }
            clip->recipe = val;
        } else {
            error = where + "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    // The loop sees just the keys that are present, so a missing length has to be caught here. A
    // missing "recipe" is accepted and leaves the clip's default.
    if (!entry->find("length")) {
        error = where + "missing \"length\"";
        return nullptr;
    }
    return clip;
}

// The name becomes part of a path under templates/, so it must stay relative and must not climb:
// "ui/button" passes, while "../button", "/button" and "ui/" do not. The empty name is refused
// first because front() and back() need a character.
bool ValidTemplateName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == "." || part.empty()) return false;
    return name.front() != '/' && name.back() != '/';
}

}  // namespace

void Assets::RegisterKind(const std::string& kind, Loader loader) {
    State& s = state();
    s.kinds[kind] = std::move(loader);
    // The newline ends the kind within the key, so replacing "clip" drops "clip\nhit" but not an
    // asset of a kind named "clips". Whoever still holds a dropped asset keeps it alive through
    // the shared_ptr.
    std::string prefix = kind + '\n';
    for (auto& [dir, sp] : s.spaces)
        std::erase_if(sp.assets, [&](const auto& a) { return a.first.starts_with(prefix); });
}

bool Assets::HasKind(const std::string& kind) {
    return state().kinds.count(kind) > 0;
}

std::shared_ptr<void> Assets::Get(const std::string& kind, const std::string& name,
                                  std::string& error) {
    State& s = state();
    Space& sp = space();
    std::string key = kind + '\n' + name;
    if (auto it = sp.assets.find(key); it != sp.assets.end()) return it->second;
    auto loader = s.kinds.find(kind);
    if (loader == s.kinds.end()) {
        error = "no asset kind \"" + kind + "\" (for \"" + name + "\")";
        return nullptr;
    }
    // Clearing first keeps a message from an earlier call from passing as this loader's, and lets
    // the general text below step in when the loader gives none.
    error.clear();
    std::shared_ptr<void> asset = loader->second(name, error);
    if (!asset) {
        if (error.empty()) error = "no " + kind + " \"" + name + "\"";
        return nullptr;
    }
    // Only a success is stored, so a name that failed goes to the loader again next time.
    sp.assets[key] = asset;
    return asset;
}

GameObject* Assets::Template(const std::string& name, std::string& error) {
    State& s = state();
    Space& sp = space();
    if (auto it = sp.templates.find(name); it != sp.templates.end()) return it->second.get();
    if (auto it = sp.templateErrors.find(name); it != sp.templateErrors.end()) {
        error = it->second;
        return nullptr;
    }
    // A template being built can ask for others, which brings the call back here. If menu needs a,
    // a needs b and b needs a, loading is [menu, a, b] and the message reads "a -> b -> a": the
    // chain starts at the repeated name and leaves menu out.
    if (auto it = std::find(s.loading.begin(), s.loading.end(), name); it != s.loading.end()) {
        std::string chain;
        for (; it != s.loading.end(); ++it) chain += *it + " -> ";
        error = "template \"" + name + "\" refers back to itself (" + chain + name + ")";
        return nullptr;
    }
    if (!ValidTemplateName(name)) {
        error = "bad template name \"" + name + "\"";
        return nullptr;
    }
    std::string file = "templates/" + name + ".json";
    std::error_code ec;
    // The overload with an error code returns false where the other would throw, so an unreadable
    // path counts as not found.
    if (!std::filesystem::is_regular_file(InDataDir(file), ec)) {
        error = "no template \"" + name + "\" (" + file + " not found)";
        sp.templateErrors[name] = error;
        return nullptr;
    }
    // The name must be on the stack while Finish runs, or a loop would recurse without end. It is
    // popped before the result is checked, so success and failure both leave the stack as it was.
    s.loading.push_back(name);
    TreeBuilder builder(DataDir(), file, TreeBuilder::Shape::Template);
    builder.Finish();
    s.loading.pop_back();
    if (builder.Failed()) {
        error = builder.error();
        // Kept: every template of a reference loop is broken wherever loading began.
        sp.templateErrors[name] = error;
        return nullptr;
    }
    std::vector<std::unique_ptr<GameObject>> roots = builder.TakeRoots();
    // Taken before the move: the Space becomes the owner, the object itself stays where it is, and
    // the caller borrows the pointer until Clear.
    GameObject* root = roots.front().get();
    sp.templates[name] = std::move(roots.front());
    return root;
}

const Value* Assets::ReadJson(const std::string& file, std::string& error) {
    Space& sp = space();
    auto it = sp.files.find(file);
    if (it == sp.files.end()) {
        JsonFile f;
        f.ok = ParseJsonFile(InDataDir(file), f.value, f.error);
        if (!f.ok) f.error = file + ": " + f.error;
        // A failed parse is cached too, so a missing or malformed file gives the same message
        // until Clear, even if it has since been corrected on disk.
        it = sp.files.emplace(file, std::move(f)).first;
    }
    if (!it->second.ok) {
        error = it->second.error;
        return nullptr;
    }
    return &it->second.value;
}

// Pointers from Template and ReadJson dangle after this, while assets handed out as shared_ptr
// live on with their holders. The loaders stay registered.
void Assets::Clear() {
    State& s = state();
    s.spaces.clear();
    s.loading.clear();
}

}  // namespace vd::runtime
