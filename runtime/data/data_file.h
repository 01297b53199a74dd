// Raw files of the data folder (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// The path of `file` (relative to the data folder) on this machine.
std::string DataFilePath(const std::string& file);

// The whole of `file` (relative to the data folder); on failure false, and `error` names the
// file.
bool ReadDataFile(const std::string& file, std::string& bytes, std::string& error);

}  // namespace vd::runtime
