// The layer table: names of the 32 layers and which layer pairs collide (runtime-internal).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/value.h"

namespace vd::runtime {

// Reads DIR/layers.json into the layer table and resets the collision matrix to its defaults.
// On failure the table is unchanged and `error` names the file and says why.
void LoadLayerTable(const std::string& dataDir, std::string& error);

// Back to the built-in table, as at start: forgets a table loaded or read from a data folder
// (each test starts from it).
void ResetLayerTable();

class LayerTable {
  public:
    // The table, read from the installed data folder on first use after it was installed.
    static LayerTable& Get();

    // Layer number of a name, or -1.
    int NameToLayer(const std::string& name) const;
    // Name of a layer; "" when unnamed or out of range.
    const std::string& LayerToName(int layer) const;

    bool Ignored(int a, int b) const {
        return InRange(a) && InRange(b) && ((matrix_[a] >> b) & 1u);
    }
    // Bit b set where layer `a` does not collide with layer b; 0 for a layer out of range.
    uint32_t IgnoredBy(int a) const { return InRange(a) ? matrix_[a] : 0; }
    void SetIgnored(int a, int b, bool ignore);
    // The collision matrix back to the table's defaults.
    void ResetMatrix() {
        matrix_ = defaults_;
        ++matrixChanges_;
    }
    // Bumped by every change of a collision matrix, a table read anew included.
    static uint64_t matrixChanges() { return matrixChanges_; }

  private:
    friend void LoadLayerTable(const std::string& dataDir, std::string& error);
    friend void ResetLayerTable();
    static bool InRange(int l) { return l >= 0 && l < 32; }
    // The table built into the game, used when the data folder has none.
    static LayerTable BuiltIn();
    // Reads a parsed layers.json; `error` says what is wrong in it.
    static bool FromValue(const Value& v, LayerTable& out, std::string& error);
    static LayerTable& Current();
    void SetDefaultIgnored(int a, int b);

    std::array<std::string, 32> names_;
    std::array<uint32_t, 32> defaults_{};  // bit b of row a: layers a and b do not collide
    std::array<uint32_t, 32> matrix_{};
    static inline uint64_t matrixChanges_ = 0;
};

}  // namespace vd::runtime
