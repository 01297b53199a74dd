// Named assets of the data folder: clips and other kinds by loader, and object templates
// (runtime-internal).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/value.h"

namespace vd::runtime {

class Assets {
  public:
    // Makes the asset `name` of one kind; on failure nullptr and `error` says why.
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

    // Adds or replaces the loader of a kind ("clip" is built in). Kinds survive Clear.
    static void RegisterKind(const std::string& kind, Loader loader);
    static bool HasKind(const std::string& kind);

    // The named asset, loaded once per data folder.
    static std::shared_ptr<void> Get(const std::string& kind, const std::string& name,
                                     std::string& error);
    template <class T>
    static std::shared_ptr<T> Get(const std::string& name, std::string& error) {
        return std::static_pointer_cast<T>(Get(T::kAssetKind, name, error));
    }

    // Root of the template in templates/NAME.json, loaded once per data folder. Templates live
    // outside every scene: never registered with the engine, never awoken, scene() is nullptr.
    static GameObject* Template(const std::string& name, std::string& error);

    // A JSON file of the data folder (path relative to it), parsed once; messages name the file.
    static const Value* ReadJson(const std::string& file, std::string& error);

    // Forgets every loaded asset, template and file; runs on Engine::Reset.
    static void Clear();
};

}  // namespace vd::runtime
