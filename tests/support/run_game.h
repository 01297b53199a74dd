// Runs the game executable headless on a script, for tests of whole runs.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vd::test {

struct GameRun {
    int status = -1;
    std::string out, err;

    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    bool has(const std::string& fragment) const { return out.find(fragment) != std::string::npos; }
};

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "valdrenne-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs `valdrenne --headless --data DATA --save SAVE <extra> --script SCRIPT` (DATA: the
// game's data folder unless given).
inline GameRun RunGame(const TempDir& dir, const std::string& script,
                       const std::string& extra = "--trace",
                       const std::string& dataDir = VALDRENNE_DATA_DIR) {
    {
        std::ofstream s(dir.file("script.jsonl"));
        s << script;
    }
    std::string cmd = std::string("'") + VALDRENNE_BINARY + "' --headless --data '" + dataDir +
                      "' --save '" + dir.file("store.dat") + "' " + extra + " --script '" +
                      dir.file("script.jsonl") + "' >'" + dir.file("out.txt") + "' 2>'" +
                      dir.file("err.txt") + "'";
    GameRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir.file("out.txt"));
    r.err = slurp(dir.file("err.txt"));
    return r;
}

// Runs `valdrenne --headless --data DATA --save SAVE <args>`, without a script.
inline GameRun RunGameWithArgs(const TempDir& dir, const std::string& args) {
    std::string cmd = std::string("'") + VALDRENNE_BINARY + "' --headless --data '" +
                      VALDRENNE_DATA_DIR + "' --save '" + dir.file("store.dat") + "' " + args +
                      " >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
    GameRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir.file("out.txt"));
    r.err = slurp(dir.file("err.txt"));
    return r;
}

}  // namespace vd::test
