/*
 * Resolves file names against the installed data folder and reads whole files as raw bytes; with
 * no folder installed, a name is used as it stands.
 */
#include "runtime/data/data_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/data/data_source.h"

namespace vd::runtime {

std::string DataFilePath(const std::string& file) {
    const std::string& dir = DataDir();
    return dir.empty() ? file : (std::filesystem::path(dir) / file).string();
}

bool ReadDataFile(const std::string& file, std::string& bytes, std::string& error) {
    std::ifstream in(DataFilePath(file), std::ios::binary);
    if (!in) {
        error = file + ": cannot open the file";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = file + ": cannot read the file";
        return false;
    }
    // Assigned only after a complete read, so a failure leaves the caller's string untouched.
    bytes = std::move(content).str();
    return true;
}

}  // namespace vd::runtime
