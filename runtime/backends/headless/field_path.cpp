/*
 * Turns a dotted name into the field it ends at and the object that holds that field.
 * ResolveFieldPath splits the name, looks up the first part on the starting type, then lets each
 * found field descend into a record or a referenced object, where the next part is looked up.
 * Errors travel back as text, and the walk stops at the first one.
 */
#include "runtime/backends/headless/field_path.h"

#include <vector>

namespace vd::runtime::headless {

namespace {
// Returns at least one part, so parts[0] exists even for an empty name. Empty parts are kept:
// "a..b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& dotted) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = dotted.find('.', start);
        parts.push_back(dotted.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

std::string FirstName(const std::string& dotted) {
    return dotted.substr(0, dotted.find('.'));
}

// The next field below a reference target.
const FieldInfo* FieldOfObject(Object* target, const std::string& name, void*& self) {
    if (auto* c = dynamic_cast<Component*>(target)) {
        self = c->type().fromComponent(c);
        return c->type().FindField(name, self);
    }
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        for (const auto& c : g->components()) {
            // Kept in a local so that a component without the field leaves `self` as it was.
            void* s = c->type().fromComponent(c.get());
            if (const FieldInfo* f = c->type().FindField(name, s)) {
                self = s;
                return f;
            }
        }
    }
    return nullptr;
}
}  // namespace

bool IsClassWideField(const TypeInfo& type, const std::string& dotted) {
    return type.FindStaticField(FirstName(dotted)) != nullptr;
}

std::string ResolveFieldPath(const TypeInfo& type, void* self, const std::string& dotted,
                             FieldSlot& out) {
    std::vector<std::string> parts = Split(dotted);
    FieldSlot slot;
    // Class-wide fields come first, so they win over an instance field of the same name and
    // resolve even when `self` is null.
    if (const FieldInfo* f = type.FindStaticField(parts[0])) {
        slot = {f, nullptr};
    } else if (self) {
        slot.self = self;
        slot.field = type.FindField(parts[0], slot.self);
    }
    if (!slot.field) return type.name + " has no field \"" + parts[0] + "\"";

    std::string walked = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        // Only fields with a further name after them are descended into, so a path may end at an
        // empty reference.
        if (!slot.field->descend) return "\"" + walked + "\" is neither a record nor a reference";
        FieldTarget t = slot.field->descend(slot.self);
        void* next = nullptr;
        const FieldInfo* f = nullptr;
        if (t.record) {
            next = t.record;
            f = t.recordType->FindField(parts[i], next);
        } else if (t.object) {
            f = FieldOfObject(t.object, parts[i], next);
        } else {
            return "reference \"" + walked + "\" is empty";
        }
        if (!f) return "\"" + walked + "\" has no field \"" + parts[i] + "\"";
        slot = {f, next};
        walked += "." + parts[i];
    }
    // Written only here, so a failed walk leaves the caller's slot untouched.
    out = slot;
    return {};
}

}  // namespace vd::runtime::headless
