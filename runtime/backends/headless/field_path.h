// Dotted field names of scripts: "weaponEffect.normalDamageMin", "imageBoosterArcher.fillAmount".
#pragma once

#include <string>

#include "platform/reflect.h"

namespace vd::runtime::headless {

// A declared field and the object that holds it (nullptr for class-wide fields).
struct FieldSlot {
    const FieldInfo* field = nullptr;
    void* self = nullptr;
};

// Whether the first name of `dotted` is a class-wide field or property of `type`.
bool IsClassWideField(const TypeInfo& type, const std::string& dotted);

// Follows `dotted` from `self` (a pointer to `type`, as TypeInfo::fromComponent gives it) or
// from the class-wide fields of `type`, into records and through references. A reference to
// an object goes on with the first of its components that declares the next name.
// Returns an error text, empty on success.
std::string ResolveFieldPath(const TypeInfo& type, void* self, const std::string& dotted,
                             FieldSlot& out);

}  // namespace vd::runtime::headless
