// Builds the object trees of one scene or template file, a slice of work per step
// (runtime-internal).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/value.h"

namespace vd::runtime {

class TreeBuilder final : public LoadContext {
  public:
    // A scene file holds {"objects": [roots]}; a template file holds one object.
    enum class Shape { Scene, Template };
    // Objects created, or fields set, per step.
    static constexpr size_t kSlice = 64;

    // `file` is relative to `dataDir` and is how messages name it.
    TreeBuilder(std::string dataDir, std::string file, Shape shape);
    ~TreeBuilder() override;

    // Reads the file, then creates every object and component, then sets every field (so
    // references may point forward). Returns true while there is more to do.
    bool Step();
    // Runs every remaining step.
    void Finish();
    // Share of the work done, 0 to 1.
    float Progress() const;
    bool Failed() const { return !error_.empty(); }
    // One message naming the file, object path, component and field of the first fault.
    const std::string& error() const { return error_; }
    // The finished roots: not registered with the engine, not awoken, in no scene.
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

    // Paths start at a root of this file; templates and assets come from the asset store.
    GameObject* ResolvePath(const std::string& path) const override;
    GameObject* ResolveTemplate(const std::string& name, std::string& error) const override;
    std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name,
                                       std::string& error) const override;

  private:
    enum class Phase { Parse, Objects, Fields, Done };
    // An object of the file still to be created.
    struct PendingObject {
        const Value* node;
        GameObject* parent;
        std::string parentPath;
        std::string slot;  // "objects[2]", "children[0]" or "" for a template root
    };
    // A component whose fields are set once every object exists.
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Value* fields;
        std::string objectPath;
    };

    void Parse();
    void CreateObjects();
    void SetFields();
    bool CreateObject(const PendingObject& p);
    bool Fail(std::string message);
    std::string ObjectError(const std::string& path, const std::string& message) const;
    size_t CountUnits(const Value& node) const;

    std::string dataDir_;
    std::string file_;
    Shape shape_;
    Phase phase_ = Phase::Parse;
    std::string error_;
    Value doc_;
    std::vector<PendingObject> pendingObjects_;  // a stack: the next object is at the back
    std::vector<PendingFields> pendingFields_;
    size_t fieldCursor_ = 0;
    size_t memberCursor_ = 0;
    size_t unitsTotal_ = 0;
    size_t unitsDone_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace vd::runtime
