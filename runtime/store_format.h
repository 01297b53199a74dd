// The text format of the store file: encoding and strict decoding (runtime-internal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vd::runtime {

// No save is near this size; a bigger file is not read, and the store never writes one.
constexpr size_t kMaxStoreFileBytes = 16u << 20;

struct StoreEntry {
    enum class Kind : uint8_t { Int, Float };
    Kind kind;
    int32_t i;
    uint32_t bits;  // the float's bits, so equal means identical

    static StoreEntry OfInt(int32_t v) { return {Kind::Int, v, 0}; }
    static StoreEntry OfFloat(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return {Kind::Float, 0, b};
    }
    float asFloat() const {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool operator==(const StoreEntry&) const = default;
};

using StoreMap = std::unordered_map<std::string, StoreEntry>;

// The whole file for these values, entries sorted by key.
std::string EncodeStore(const StoreMap& values);

// Decodes a whole file into `out`; on failure leaves `out` alone and says what is wrong in
// `reason`.
bool DecodeStore(std::string_view data, StoreMap& out, std::string& reason);

}  // namespace vd::runtime
