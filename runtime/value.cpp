/*
 * Stores one JSON-like value in a variant and provides lenient readers, writers, JSON text and
 * comparison. Arrays and objects sit behind shared pointers; set and push clone a container that
 * has other owners before changing it, so those owners keep their content. Readers answer a wrong
 * kind with zero, null or something empty instead of failing. Objects keep their members in
 * insertion order and are searched from the front.
 */
#include "platform/value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vd {

namespace {
// The readers return references, so their fallbacks must outlive the call.
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Members kEmptyMembers;

void dumpString(std::string& out, const std::string& s) {
    out += '"';
    // As unsigned, the bytes of UTF-8 text stay above 0x20 and are copied unchanged; as signed
    // char they could be negative and be escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void dumpNumber(std::string& out, double d) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Shortest text that reads back as the same float, since game values are floats.
    char buf[32];
    // Example: 0.1 stops at six digits, while 16777216 needs eight, as six read back as 16777200.
    // Digits finer than a float are dropped.
    for (int prec = 6; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(d)) break;
    }
    out += buf;
}
}  // namespace

Value::~Value() {
    if (!isArray() && !isObject()) return;
    // Children of containers this value alone owns move to a work list, so a tree as deep as
    // its input is freed in a loop.
    std::vector<Value> pending;
    auto detach = [&pending](Value& v) {
        auto take = [&pending](auto& owner, auto&& child) {
            // A container with other owners is left to them. The null test ends the destructor of
            // a value whose pointer was already reset.
            if (!owner || owner.use_count() != 1) return;
            for (auto& c : *owner)
                if (child(c).isArray() || child(c).isObject())
                    pending.push_back(std::move(child(c)));
            owner.reset();
        };
        if (auto* a = std::get_if<std::shared_ptr<Array>>(&v.v_))
            take(*a, [](Value& c) -> Value& { return c; });
        else if (auto* m = std::get_if<std::shared_ptr<Members>>(&v.v_))
            take(*m, [](std::pair<std::string, Value>& c) -> Value& { return c.second; });
    };
    detach(*this);
    while (!pending.empty()) {
        // v is destroyed at the end of each turn, but detach has by then reset a container it
        // alone owned, so that destructor does not descend again.
        Value v = std::move(pending.back());
        pending.pop_back();
        detach(v);
    }
}

int64_t Value::asInt() const {
    if (isInt()) return std::get<int64_t>(v_);
    if (std::holds_alternative<double>(v_)) {
        double d = std::get<double>(v_);
        // 2^63 is exact as a double; anything at or past it would not fit.
        constexpr double kLimit = 9223372036854775808.0;
        // NaN and the range are settled before the cast, because casting a double that does not
        // fit is undefined. The cast itself drops the fraction: -2.7 gives -2.
        if (std::isnan(d)) return 0;
        if (d >= kLimit) return std::numeric_limits<int64_t>::max();
        if (d <= -kLimit) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    if (isBool()) return asBool() ? 1 : 0;
    return 0;
}

double Value::asNumber() const {
    if (std::holds_alternative<double>(v_)) return std::get<double>(v_);
    // Past 2^53 neighbouring integers can become the same double.
    if (isInt()) return static_cast<double>(std::get<int64_t>(v_));
    return 0;
}

const std::string& Value::asString() const {
    return isString() ? std::get<std::string>(v_) : kEmptyString;
}

const Value::Array& Value::asArray() const {
    return isArray() ? *std::get<std::shared_ptr<Array>>(v_) : kEmptyArray;
}

const Value::Members& Value::asObject() const {
    return isObject() ? *std::get<std::shared_ptr<Members>>(v_) : kEmptyMembers;
}

// Null for a missing key and for anything that is not an object. The pointer leads into the
// container, so a later set on this value can leave it dangling.
const Value* Value::find(const std::string& key) const {
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

Value& Value::set(const std::string& key, Value v) {
    // Any other kind is discarded and replaced by an empty object.
    if (!isObject()) v_ = std::make_shared<Members>();
    auto& p = std::get<std::shared_ptr<Members>>(v_);
    if (p.use_count() > 1) p = std::make_shared<Members>(*p);  // copy on write
    for (auto& [k, old] : *p) {
        if (k == key) {
            // A known key keeps its place; only new keys go to the end.
            old = std::move(v);
            return *this;
        }
    }
    p->emplace_back(key, std::move(v));
    return *this;
}

Value& Value::push(Value v) {
    if (!isArray()) v_ = std::make_shared<Array>();
    auto& p = std::get<std::shared_ptr<Array>>(v_);
    if (p.use_count() > 1) p = std::make_shared<Array>(*p);
    p->push_back(std::move(v));
    return *this;
}

// Counts children only, so a string gives 0 whatever its length.
size_t Value::size() const {
    if (isArray()) return asArray().size();
    if (isObject()) return asObject().size();
    return 0;
}

std::string Value::kindName() const {
    if (isNull()) return "null";
    if (isBool()) return "a boolean";
    if (isNumber()) return "a number";
    if (isString()) return "a string";
    if (isArray()) return "an array";
    return "an object";
}

std::string Value::dump() const {
    std::string out;
    if (isNull()) {
        out = "null";
    } else if (isBool()) {
        out = asBool() ? "true" : "false";
    } else if (isInt()) {
        // Asked before isNumber, which holds for integers too; through dumpNumber a large one
        // would be cut to float precision.
        out = std::to_string(std::get<int64_t>(v_));
    } else if (isNumber()) {
        dumpNumber(out, asNumber());
    } else if (isString()) {
        dumpString(out, asString());
    } else if (isArray()) {
        out = "[";
        bool first = true;
        for (const auto& e : asArray()) {
            if (!first) out += ",";
            first = false;
            out += e.dump();
        }
        out += "]";
    } else {
        out = "{";
        bool first = true;
        for (const auto& [k, v] : asObject()) {
            if (!first) out += ",";
            first = false;
            dumpString(out, k);
            out += ":";
            out += v.dump();
        }
        out += "}";
    }
    return out;
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
        // Two integers are compared as such, since doubles cannot tell 2^53 from 2^53 + 1. Mixed
        // kinds compare by value, so 1 equals 1.0.
        if (isInt() && o.isInt()) return asInt() == o.asInt();
        return asNumber() == o.asNumber();
    }
    if (v_.index() != o.v_.index()) return false;
    // Containers compare by content, as comparing v_ itself would compare pointers. Member order
    // counts: the same members in another order are unequal.
    if (isArray()) return asArray() == o.asArray();
    if (isObject()) return asObject() == o.asObject();
    return v_ == o.v_;
}

}  // namespace vd
