/*
 * Reads one JSON object member by member and turns the first mismatch into an error text. The
 * typed readers go through Member, which notes the key as read and looks it up, then they check
 * the kind before writing to the caller's variable. They share the error string passed in by
 * reference: once it holds text, later reads give nothing, so a caller can read a whole object and
 * check once at the end. Finish has to come last, because it compares the object's keys with those
 * noted so far.
 */
#include "runtime/animation/object_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vd::runtime {

namespace {
const std::vector<Value>& NoValues() {
    // A static vector, so Array can return a reference that outlives the call when there is no
    // array to give.
    static const std::vector<Value> none;
    return none;
}
}  // namespace

ObjectReader::ObjectReader(const Value& v, std::string where, std::string& error)
    : v_(v), where_(std::move(where)), error_(error) {
    if (ok() && !v_.isObject()) Fail("expected an object, got " + v_.kindName());
}

void ObjectReader::Fail(const std::string& message) {
    if (ok()) error_ = where_.empty() ? message : where_ + ": " + message;
}

const Value* ObjectReader::Member(const char* key, bool required) {
    if (!ok()) return nullptr;
    read_.emplace_back(key);
    const Value* m = v_.find(key);
    if (!m && required) Fail(std::string("missing \"") + key + "\"");
    return m;
}

void ObjectReader::Number(const char* key, float& out, bool required) {
    const Value* m = Member(key, required);
    if (!m) return;
    if (!m->isNumber() || !std::isfinite(m->asNumber()))
        return Fail(std::string("\"") + key + "\" must be a number, got " + m->dump());
    out = static_cast<float>(m->asNumber());
}

void ObjectReader::Integer(const char* key, int& out, bool required) {
    const Value* m = Member(key, required);
    if (!m) return;
    // Checked before the cast: 2147483648 is one past the largest int and gets an error here
    // instead of being narrowed.
    if (!m->isInt() || m->asInt() < std::numeric_limits<int>::min() ||
        m->asInt() > std::numeric_limits<int>::max())
        return Fail(std::string("\"") + key + "\" must be an integer, got " + m->dump());
    out = static_cast<int>(m->asInt());
}

void ObjectReader::Boolean(const char* key, bool& out, bool required) {
    const Value* m = Member(key, required);
    if (!m) return;
    if (!m->isBool())
        return Fail(std::string("\"") + key + "\" must be true or false, got " + m->dump());
    out = m->asBool();
}

void ObjectReader::String(const char* key, std::string& out, bool required) {
    const Value* m = Member(key, required);
    if (!m) return;
    if (!m->isString())
        return Fail(std::string("\"") + key + "\" must be a string, got " + m->dump());
    out = m->asString();
}

const std::vector<Value>& ObjectReader::Array(const char* key, bool required) {
    const Value* m = Member(key, required);
    if (!m) return NoValues();
    if (!m->isArray()) {
        Fail(std::string("\"") + key + "\" must be an array, got " + m->kindName());
        return NoValues();
    }
    return m->asArray();
}

const Value* ObjectReader::Object(const char* key, bool required) {
    const Value* m = Member(key, required);
    if (!m) return nullptr;
    if (!m->isObject()) {
        Fail(std::string("\"") + key + "\" must be an object, got " + m->kindName());
        return nullptr;
    }
    return m;
}

bool ObjectReader::Finish() {
    // An earlier error wins. This also keeps asObject from being called on a value the constructor
    // refused because it is no object.
    if (!ok()) return false;
    for (const auto& [key, val] : v_.asObject()) {
        if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
            Fail("unknown key \"" + key + "\"");
            break;
        }
    }
    return ok();
}

}  // namespace vd::runtime
