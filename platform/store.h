// The persistent store: integers and floats by key, kept between runs.
//
// Reads come from memory. Writes reach the file soon after a change, at every scene switch
// and at exit, atomically, with the previous good file kept as a backup.
#pragma once

#include <cstdint>
#include <string>

namespace vd {

class Store {
  public:
    // The value at `key`, or `def` when the key is missing (or holds a float).
    static int GetInt(const std::string& key, int def = 0);
    // The value at `key`, or `def` when the key is missing (or holds an integer).
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // A count that moves whenever any value may have changed: reads cached while it stands
    // still are current.
    static uint64_t Changes();
    // Writes pending changes to the file now.
    static void Save();
};

}  // namespace vd
