// Finding what a script command names: objects, component instances and object paths.
#pragma once

#include <memory>
#include <string>

#include "platform/reflect.h"

namespace vd::runtime::headless {

// The object of that name, or at that slash-separated path, in the active scene or among the
// objects kept across loads; inactive ones included, but an active match comes first.
GameObject* FindObjectAnywhere(const std::string& nameOrPath);

// Resolves the object paths in values a script passes to fields and operations.
class ScriptContext final : public LoadContext {
  public:
    GameObject* ResolvePath(const std::string& path) const override;
    GameObject* ResolveTemplate(const std::string& name, std::string& error) const override;
    std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name,
                                       std::string& error) const override;
};

// Whether a value meets a wanted one: numbers compare as the game's floats, arrays element by
// element, objects on the wanted members only.
bool ValueMatches(const Value& actual, const Value& wanted);

// A component instance chosen by a command, viewed as the named type.
struct ComponentTarget {
    Component* component = nullptr;
    void* self = nullptr;
};

// Picks the instance of `type` that `command` names: "object" (name or path of its object),
// "where" ({field: value}, dotted names allowed), or neither. Candidates go in creation
// order; the first on an active object wins, else the first inactive one.
// Returns an error text, empty on success.
std::string SelectComponent(const TypeInfo& type, const Value& command, ComponentTarget& out);

}  // namespace vd::runtime::headless
