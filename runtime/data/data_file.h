// Raw files of the data folder (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// The whole of `file` (relative to the data folder); on failure false, and `error` names the
// file.
bool ReadDataFile(const std::string& file, std::string& bytes, std::string& error);

}  // namespace vd::runtime
