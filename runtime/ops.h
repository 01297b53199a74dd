// Calling declared operations by name, as bindings, events and the driver do.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace vd::runtime {

// Resolves object paths in the loaded scenes (inactive objects included), templates and assets.
class SceneContext final : public LoadContext {
  public:
    GameObject* ResolvePath(const std::string& path) const override;
    GameObject* ResolveTemplate(const std::string& name, std::string& error) const override;
    std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name,
                                       std::string& error) const override;
};

// Object at a slash-separated path from a root of the loaded scenes, inactive ones included.
GameObject* FindByPath(const std::string& path);

// First component on `go` of the registered type named `typeName`, or nullptr.
Component* FindComponentByType(const GameObject* go, const std::string& typeName);

// Whether `type` or a base declares an instance operation of that name.
bool HasInstanceOp(const TypeInfo& type, const std::string& name);

// Calls operation `name` on `self` (a pointer to `type`), or a class-wide one when `self` is
// null: among the forms with as many parameters as `args`, the first whose arguments convert.
OpResult CallOperation(const TypeInfo& type, void* self, const std::string& name,
                       const std::vector<Value>& args, const LoadContext& ctx);
// The same on a component, by its concrete type.
OpResult CallOperation(Component* c, const std::string& op, const std::vector<Value>& args,
                       const LoadContext& ctx);

}  // namespace vd::runtime
