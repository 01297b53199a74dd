// The store file, version 1 (text, entries sorted by key):
//   VALDRENNE-STORE 1\n
//   count <n>\n
//   i <key length> <key bytes> <int32 in decimal>\n
//   f <key length> <key bytes> <the float's 32 bits as 8 hex digits>\n
//   fnv1a64 <16 hex digits>\n      FNV-1a 64 of every byte before this line
// Keys are length-prefixed so they may hold any bytes, newlines included. Floats are written
// as their bits so every value (-0, NaN payloads, denormals) comes back exactly.

#include "runtime/store_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

namespace vd::runtime {
namespace {

constexpr std::string_view kHeaderPrefix = "VALDRENNE-STORE ";
constexpr int kFormatVersion = 1;
constexpr std::string_view kChecksumTag = "fnv1a64 ";
constexpr size_t kChecksumLineSize = 8 + 16 + 1;  // tag, hex digits, newline

uint64_t Fnv1a64(std::string_view data) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Reads the text up to `stop` at `pos` as a number of the given base; all of it must be digits.
template <typename T>
bool ReadNumber(std::string_view s, size_t& pos, char stop, T& out, int base = 10) {
    size_t end = s.find(stop, pos);
    if (end == std::string_view::npos || end == pos) return false;
    const char* first = s.data() + pos;
    const char* last = s.data() + end;
    if (base == 10 && *first == '+') return false;
    auto [ptr, ec] = std::from_chars(first, last, out, base);
    if (ec != std::errc() || ptr != last) return false;
    pos = end + 1;
    return true;
}

bool Expect(std::string_view s, size_t& pos, std::string_view word) {
    if (s.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

}  // namespace

std::string EncodeStore(const StoreMap& values) {
    std::vector<const StoreMap::value_type*> sorted;
    sorted.reserve(values.size());
    for (const auto& kv : values) sorted.push_back(&kv);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out;
    out.reserve(64 + values.size() * 32);
    out += kHeaderPrefix;
    out += std::to_string(kFormatVersion);
    out += "\ncount ";
    out += std::to_string(values.size());
    out += '\n';
    char num[32];
    for (const auto* kv : sorted) {
        const StoreEntry& e = kv->second;
        out += e.kind == StoreEntry::Kind::Int ? "i " : "f ";
        out += std::to_string(kv->first.size());
        out += ' ';
        out += kv->first;
        out += ' ';
        if (e.kind == StoreEntry::Kind::Int)
            std::snprintf(num, sizeof num, "%d", static_cast<int>(e.i));
        else
            std::snprintf(num, sizeof num, "%08x", static_cast<unsigned>(e.bits));
        out += num;
        out += '\n';
    }
    std::snprintf(num, sizeof num, "%016llx", static_cast<unsigned long long>(Fnv1a64(out)));
    out += kChecksumTag;
    out += num;
    out += '\n';
    return out;
}

bool DecodeStore(std::string_view data, StoreMap& out, std::string& reason) {
    if (data.empty()) {
        reason = "empty file";
        return false;
    }
    size_t pos = 0;
    if (!Expect(data, pos, kHeaderPrefix)) {
        reason = "not a Valdrenne store, bad header";
        return false;
    }
    int version = 0;
    if (!ReadNumber(data, pos, '\n', version)) {
        reason = "bad header";
        return false;
    }
    if (version != kFormatVersion) {
        reason = "unknown format version " + std::to_string(version);
        return false;
    }
    if (data.size() < pos + kChecksumLineSize ||
        data.substr(data.size() - kChecksumLineSize, kChecksumTag.size()) != kChecksumTag ||
        data.back() != '\n') {
        reason = "truncated, no checksum at the end";
        return false;
    }
    const std::string_view body = data.substr(0, data.size() - kChecksumLineSize);
    size_t sumPos = body.size() + kChecksumTag.size();
    uint64_t stored = 0;
    if (!ReadNumber(data, sumPos, '\n', stored, 16) || sumPos != data.size()) {
        reason = "truncated, no checksum at the end";
        return false;
    }
    if (stored != Fnv1a64(body)) {
        reason = "checksum mismatch";
        return false;
    }

    // The checksum matched, so what follows only fails on a file this code did not write.
    size_t count = 0;
    if (!Expect(body, pos, "count ") || !ReadNumber(body, pos, '\n', count)) {
        reason = "parse error: bad entry count";
        return false;
    }
    StoreMap values;
    for (size_t n = 0; n < count; ++n) {
        std::string where = "parse error in entry " + std::to_string(n + 1);
        if (pos + 2 > body.size() || (body[pos] != 'i' && body[pos] != 'f') ||
            body[pos + 1] != ' ') {
            reason = where + ": bad type";
            return false;
        }
        const bool isInt = body[pos] == 'i';
        pos += 2;
        size_t keyLen = 0;
        if (!ReadNumber(body, pos, ' ', keyLen) || keyLen >= body.size() - pos) {
            reason = where + ": bad key length";
            return false;
        }
        std::string key(body.substr(pos, keyLen));
        pos += keyLen;
        if (!Expect(body, pos, " ")) {
            reason = where + ": bad key";
            return false;
        }
        StoreEntry e{};
        if (isInt) {
            int32_t v = 0;
            if (!ReadNumber(body, pos, '\n', v)) {
                reason = where + ": bad integer";
                return false;
            }
            e = StoreEntry::OfInt(v);
        } else {
            size_t start = pos;
            uint32_t bits = 0;
            if (!ReadNumber(body, pos, '\n', bits, 16) || pos - start != 9) {
                reason = where + ": bad float";
                return false;
            }
            e = StoreEntry{StoreEntry::Kind::Float, 0, bits};
        }
        if (!values.emplace(std::move(key), e).second) {
            reason = where + ": duplicate key";
            return false;
        }
    }
    if (pos != body.size()) {
        reason = "parse error: more entries than counted";
        return false;
    }
    out = std::move(values);
    return true;
}

}  // namespace vd::runtime
