// Strict reading of one JSON object of an animation file (runtime-internal).
#pragma once

#include <string>
#include <vector>

#include "platform/value.h"

namespace vd::runtime {

// Reads the members of an object by key. The first problem is kept in `error`, prefixed with
// `where`; later reads then do nothing. Finish() reports keys that nobody read.
class ObjectReader {
  public:
    ObjectReader(const Value& v, std::string where, std::string& error);

    bool ok() const { return error_.empty(); }
    // Records a problem at this object (only the first one counts).
    void Fail(const std::string& message);

    // The member, or nullptr when it is absent (an error when `required`).
    const Value* Member(const char* key, bool required = false);
    // Typed members; absent optional members leave `out` as it was.
    void Number(const char* key, float& out, bool required = false);
    void Integer(const char* key, int& out, bool required = false);
    void Boolean(const char* key, bool& out, bool required = false);
    void String(const char* key, std::string& out, bool required = false);
    // An array member (empty when absent and optional).
    const std::vector<Value>& Array(const char* key, bool required = false);
    // An object member, or nullptr.
    const Value* Object(const char* key, bool required = false);

    // Reports the first key that was never read; returns ok().
    bool Finish();

    // "where" text for a nested element.
    const std::string& where() const { return where_; }

  private:
    const Value& v_;
    std::string where_;
    std::string& error_;
    std::vector<std::string> read_;
};

}  // namespace vd::runtime
