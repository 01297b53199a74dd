/*
 * Turns one JSON file into GameObject trees over repeated Step calls, moving through the phases
 * Parse, Objects, Fields and Done. Parse stacks the root nodes, CreateObject builds one node and
 * stacks its children, and SetFields applies component values once the whole tree stands. Queued
 * entries point into doc_ and at objects owned through roots_, so doc_ must stay unchanged and the
 * roots must live while work is pending. A fault goes through Fail, which drops the partial result
 * and jumps to Done.
 */
#include "runtime/data/tree_builder.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "runtime/data/assets.h"
#include "runtime/data/json_value.h"
#include "runtime/engine.h"

namespace vd::runtime {

using detail::Access;

namespace {

// Reading the file counts for this share of the progress; objects and fields share the rest.
constexpr float kParseShare = 0.1f;

// CreateObject refuses a key that is not listed here. A key added to the list without a branch
// there would be accepted and silently ignored.
const char* const kObjectKeys[] = {"name",      "active",     "layer",   "tag",
                                   "transform", "components", "children"};

bool IsObjectKey(const std::string& k) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), k) != std::end(kObjectKeys);
}

// [x, y, z], or [x, y] with z = 0 where `allowTwo`.
bool ReadVector(const Value& v, bool allowTwo, Vec3& out) {
    if (!v.isArray()) return false;
    const auto& a = v.asArray();
    // This check also keeps the loop within the three slots of f. With two numbers the third slot
    // keeps its 0, so [4, 5] becomes (4, 5, 0).
    if (a.size() != 3 && !(allowTwo && a.size() == 2)) return false;
    float f[3] = {0, 0, 0};
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isNumber()) return false;
        f[i] = static_cast<float>(a[i].asNumber());
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// Why a transform entry is wrong, or "" when it is fine; applies it to `t` when fine.
std::string ReadTransform(const Value& v, Transform& t) {
    if (!v.isObject()) return "\"transform\" must be an object, got " + v.kindName();
    for (const auto& [key, val] : v.asObject()) {
        Vec3 vec;
        if (key == "position") {
            if (!ReadVector(val, true, vec))
                return "transform \"position\": expected [x, y] or [x, y, z], got " + val.dump();
            t.setLocalPosition(vec);
        } else if (key == "rotation") {
            if (!ReadVector(val, false, vec))
                return "transform \"rotation\": expected Euler degrees [x, y, z], got " +
                       val.dump();
            t.setLocalEulerAngles(vec);
        } else if (key == "scale") {
            if (!ReadVector(val, false, vec))
                return "transform \"scale\": expected [x, y, z], got " + val.dump();
            t.setLocalScale(vec);
        } else {
            return "unknown key \"" + key + "\" in \"transform\"";
        }
    }
    return {};
}

}  // namespace

TreeBuilder::TreeBuilder(std::string dataDir, std::string file, Shape shape)
    : dataDir_(std::move(dataDir)), file_(std::move(file)), shape_(shape) {}

TreeBuilder::~TreeBuilder() = default;

// Each call works on one phase and at most one slice of it: 130 objects take three calls, creating
// 64, 64 and 2. A call after Done, or after a failure, changes nothing and returns false.
bool TreeBuilder::Step() {
    switch (phase_) {
        case Phase::Parse:
            Parse();
            break;
        case Phase::Objects:
            CreateObjects();
            break;
        case Phase::Fields:
            SetFields();
            break;
        case Phase::Done:
            break;
    }
    return phase_ != Phase::Done;
}

void TreeBuilder::Finish() {
    while (Step()) {
    }
}

float TreeBuilder::Progress() const {
    if (phase_ == Phase::Done) return 1.0f;
    if (phase_ == Phase::Parse) return 0.0f;
    // With 50 of 200 units done the result is 0.1 + 0.9 * 0.25 = 0.325. A scene without objects
    // has no units, and the fixed share avoids dividing by zero. The cap at 0.99 means that 1 is
    // reported only in Done.
    float share = unitsTotal_ ? static_cast<float>(unitsDone_) / unitsTotal_ : 1.0f;
    return kParseShare + (1.0f - kParseShare) * std::min(share, 0.99f);
}

std::vector<std::unique_ptr<GameObject>> TreeBuilder::TakeRoots() {
    if (phase_ != Phase::Done || Failed()) return {};
    return std::move(roots_);
}

// Returns false so that CreateObject can fail and return in one statement. The message must not be
// empty, because Failed looks at error_ alone. References into the pending lists are dead
// afterwards, so callers return at once.
bool TreeBuilder::Fail(std::string message) {
    error_ = std::move(message);
    phase_ = Phase::Done;
    pendingObjects_.clear();
    pendingFields_.clear();
    roots_.clear();  // never awoken, so nothing runs on the way out
    return false;
}

std::string TreeBuilder::ObjectError(const std::string& path, const std::string& message) const {
    return file_ + ": object \"" + path + "\": " + message;
}

// Counts what unitsDone_ will later count: one for the object, one for each component field, and
// the same for its children. An object with 3 fields and one child without fields gives 1 + 3 + 1
// = 5.
size_t TreeBuilder::CountUnits(const Value& node) const {
    if (!node.isObject()) return 1;
    size_t n = 1;
    if (const Value* comps = node.find("components"))
        for (const Value& c : comps->asArray())
            if (const Value* f = c.find("fields")) n += f->size();
    if (const Value* children = node.find("children"))
        for (const Value& c : children->asArray()) n += CountUnits(c);
    return n;
}

void TreeBuilder::Parse() {
    std::string path =
        dataDir_.empty() ? file_ : (std::filesystem::path(dataDir_) / file_).string();
    std::string err;
    if (!ParseJsonFile(path, doc_, err)) {
        Fail(file_ + ": " + err);
        return;
    }
    if (!doc_.isObject()) {
        Fail(file_ + ": expected an object, got " + doc_.kindName());
        return;
    }
    if (shape_ == Shape::Template) {
        pendingObjects_.push_back({&doc_, nullptr, "", ""});
        unitsTotal_ = CountUnits(doc_);
    } else {
        for (const auto& [key, val] : doc_.asObject()) {
            if (key != "objects") {
                Fail(file_ + ": unknown key \"" + key + "\" (a scene file holds \"objects\")");
                return;
            }
        }
        const Value* objects = doc_.find("objects");
        if (!objects || !objects->isArray()) {
            Fail(file_ + ": \"objects\" must be an array of objects");
            return;
        }
        const auto& roots = objects->asArray();
        // Pushed from last to first, since CreateObjects takes from the back: objects[0] is built
        // first. The test comes before the decrement, so an empty array runs no pass and the body
        // never sees a wrapped index.
        for (size_t i = roots.size(); i-- > 0;) {
            pendingObjects_.push_back(
                {&roots[i], nullptr, "", "objects[" + std::to_string(i) + "]"});
            unitsTotal_ += CountUnits(roots[i]);
        }
    }
    phase_ = Phase::Objects;
}

void TreeBuilder::CreateObjects() {
    for (size_t n = 0; n < kSlice && !pendingObjects_.empty(); ++n) {
        // Moved out before the call because CreateObject pushes children onto the same vector,
        // which may reallocate it.
        PendingObject p = std::move(pendingObjects_.back());
        pendingObjects_.pop_back();
        // Fail has set the phase to Done and emptied the stack. Going on would reach the check
        // below and set the phase to Fields.
        if (!CreateObject(p)) return;
        ++unitsDone_;
    }
    if (pendingObjects_.empty()) phase_ = Phase::Fields;
}

bool TreeBuilder::CreateObject(const PendingObject& p) {
    const Value& node = *p.node;
    std::string where = file_ + ": ";
    if (!p.parentPath.empty()) where += "object \"" + p.parentPath + "\", ";
    if (!p.slot.empty()) where += p.slot + ": ";
    if (!node.isObject()) return Fail(where + "expected an object, got " + node.kindName());
    const Value* nameValue = node.find("name");
    if (!nameValue) return Fail(where + "missing \"name\"");
    if (!nameValue->isString())
        return Fail(where + "\"name\" must be a string, got " + nameValue->kindName());
    const std::string& name = nameValue->asString();
    std::string path = p.parentPath.empty() ? name : p.parentPath + "/" + name;
    if (name.find('/') != std::string::npos)
        return Fail(ObjectError(path, "a name cannot contain \"/\" (paths use it)"));

    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    // Checks and applies the plain entries. Of components and children only the array type is
    // checked here, which the asArray calls below count on; "name" passes without a branch, having
    // been read above.
    for (const auto& [key, val] : node.asObject()) {
        if (!IsObjectKey(key)) return Fail(ObjectError(path, "unknown key \"" + key + "\""));
        if (key == "active") {
            if (!val.isBool())
                return Fail(
                    ObjectError(path, "\"active\" must be a boolean, got " + val.kindName()));
            Access::SetActiveSelfRaw(go, val.asBool());
        } else if (key == "layer") {
            if (!val.isInt() || val.asInt() < 0 || val.asInt() > 31)
                return Fail(ObjectError(
                    path, "\"layer\" must be an integer from 0 to 31, got " + val.dump()));
            go->setLayer(static_cast<int>(val.asInt()));
        } else if (key == "tag") {
            if (!val.isString())
                return Fail(ObjectError(path, "\"tag\" must be a string, got " + val.kindName()));
            go->setTag(val.asString());
        } else if (key == "transform") {
            std::string err = ReadTransform(val, go->transform());
            if (!err.empty()) return Fail(ObjectError(path, err));
        } else if ((key == "components" || key == "children") && !val.isArray()) {
            return Fail(
                ObjectError(path, "\"" + key + "\" must be an array, got " + val.kindName()));
        }
    }

    // The tree takes ownership before components are attached. go stays valid because only the
    // owning pointer moves, and from here on a failure frees the object through roots_ rather than
    // through owned.
    if (p.parent) {
        Access::SetParentRaw(go, p.parent);
        Access::Children(p.parent).push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }

    if (const Value* comps = node.find("components")) {
        const auto& list = comps->asArray();
        for (size_t i = 0; i < list.size(); ++i) {
            const Value& c = list[i];
            std::string slot = "components[" + std::to_string(i) + "]";
            if (!c.isObject())
                return Fail(ObjectError(path, slot + ": expected an object, got " + c.kindName()));
            const Value* type = c.find("type");
            if (!type || !type->isString())
                return Fail(ObjectError(path, slot + ": \"type\" must name a component type"));
            const std::string& typeName = type->asString();
            for (const auto& [key, val] : c.asObject()) {
                if (key != "type" && key != "fields")
                    return Fail(ObjectError(
                        path, "component " + typeName + ": unknown key \"" + key + "\""));
            }
            const TypeInfo* t = Types::Find(typeName);
            // create is needed here and fromComponent later in SetFields, so a type lacking either
            // is refused before this component is attached.
            if (!t || !t->create || !t->fromComponent)
                return Fail(ObjectError(path, "unknown component type \"" + typeName + "\""));
            const Value* fields = c.find("fields");
            if (fields && !fields->isObject())
                return Fail(ObjectError(path, "component " + typeName +
                                                  ": \"fields\" must be an object, got " +
                                                  fields->kindName()));
            Component* comp = Access::AttachRaw(go, t->create());
            if (fields && fields->size() > 0) pendingFields_.push_back({comp, t, fields, path});
        }
    }

    if (const Value* children = node.find("children")) {
        const auto& list = children->asArray();
        // Reversed like the roots, which gives depth-first order: with children B and D under A,
        // and C under B, the objects come as A, B, C, D. Each is thus created after its parent,
        // whose pointer it carries.
        for (size_t i = list.size(); i-- > 0;)
            pendingObjects_.push_back({&list[i], go, path, "children[" + std::to_string(i) + "]"});
    }
    return true;
}

// The two cursors keep the place between steps, and only a field that was set counts towards the
// slice. Components with 50 and 30 fields take two steps: 50 and 14, then 16.
void TreeBuilder::SetFields() {
    for (size_t n = 0; n < kSlice && fieldCursor_ < pendingFields_.size();) {
        const PendingFields& pf = pendingFields_[fieldCursor_];
        const auto& members = pf.fields->asObject();
        if (memberCursor_ >= members.size()) {
            ++fieldCursor_;
            memberCursor_ = 0;
            continue;
        }
        const auto& [key, val] = members[memberCursor_];
        std::string where =
            file_ + ": object \"" + pf.objectPath + "\", component " + pf.type->name;
        void* self = pf.type->fromComponent(pf.component);
        const FieldInfo* f = pf.type->FindField(key, self);
        if (!f || !f->set) {
            Fail(where + ": unknown field \"" + key + "\"");
            return;
        }
        // The builder passes itself as the LoadContext, so a setter can look up paths, templates
        // and assets through the Resolve methods. An empty string means success.
        std::string err = f->set(self, val, *this);
        if (!err.empty()) {
            Fail(where + ", field \"" + key + "\": " + err);
            return;
        }
        ++memberCursor_;
        ++unitsDone_;
        ++n;
    }
    // Also reached at once when no component had fields. If the 64th field of a slice was the last
    // of all, the cursor has not moved past its component yet, and Done follows one step later.
    if (fieldCursor_ >= pendingFields_.size()) {
        pendingFields_.clear();
        phase_ = Phase::Done;
    }
}

// Matches the first part of the path against the root names and leaves the rest to
// Transform::Find: "A/B/C" looks for root A, then "B/C" below it. Where roots share a name, a
// longer path tries the next one when the rest is not found, while a bare name gives the first.
GameObject* TreeBuilder::ResolvePath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r.get();
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

GameObject* TreeBuilder::ResolveTemplate(const std::string& name, std::string& error) const {
    return Assets::Template(name, error);
}

std::shared_ptr<void> TreeBuilder::ResolveAsset(const std::string& kind, const std::string& name,
                                                std::string& error) const {
    return Assets::Get(kind, name, error);
}

}  // namespace vd::runtime
