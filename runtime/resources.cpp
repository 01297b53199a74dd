#include "platform/resources.h"

#include <cstdio>
#include <set>

#include "runtime/data/assets.h"

namespace vd::Resources {

GameObject* Load(const std::string& name) {
    std::string error;
    GameObject* t = runtime::Assets::Template(name, error);
    if (!t) {
        // Once per name: a missing resource asked for by every enemy would flood the output.
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            std::fprintf(stderr, "resource \"%s\": %s\n", name.c_str(), error.c_str());
    }
    return t;
}

}  // namespace vd::Resources
