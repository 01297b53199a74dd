// A JSON-like value: what data files, driver scripts and field access exchange.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vd {

class Value {
  public:
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;  // keeps the written order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Members m) : v_(std::make_shared<Members>(std::move(m))) {}
    // Copies share nested arrays and objects until one of them changes.
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    // Frees nested arrays and objects without recursing once per level.
    ~Value();

    // An empty object, to be filled with set().
    static Value Object() { return Value(Members{}); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int64_t>(v_); }
    bool isNumber() const { return isInt() || std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(v_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Members>>(v_); }

    bool asBool() const { return isBool() && std::get<bool>(v_); }
    // The integer, or a number rounded toward zero and clamped to the int64_t range (NaN is 0).
    int64_t asInt() const;
    double asNumber() const;
    const std::string& asString() const;
    const Array& asArray() const;
    const Members& asObject() const;

    // Member of an object by key, or nullptr.
    const Value* find(const std::string& key) const;
    // Sets (or adds) a member; turns a null value into an object first.
    Value& set(const std::string& key, Value v);
    // Appends to an array; turns a null value into an array first.
    Value& push(Value v);
    size_t size() const;

    // Name of the kind for error messages: "null", "a boolean", "a number", ...
    std::string kindName() const;
    // Compact JSON text.
    std::string dump() const;

    bool operator==(const Value& o) const;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Members>>
        v_;
};

}  // namespace vd
