#include "runtime/data/data_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/data/data_source.h"

namespace vd::runtime {

bool ReadDataFile(const std::string& file, std::string& bytes, std::string& error) {
    const std::string& dir = DataDir();
    const std::string path = dir.empty() ? file : (std::filesystem::path(dir) / file).string();
    std::ifstream in(path, std::ios::binary);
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
    bytes = std::move(content).str();
    return true;
}

}  // namespace vd::runtime
