/*
 * Walks an asset name part by part between its slashes: "ui/door" passes, "ui/../door" fails.
 */
#include "runtime/animation/asset_file.h"

namespace vd::runtime {

bool SafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Because of the <=, the slash ending "ui/" still yields an empty last part, which fails.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace vd::runtime
