/*
 * Feeds text to the JSON parser and compares the resulting value tree or the exact error message.
 * The parser returns success as a bool, fills the value only on success and puts its message in
 * the error string. The tests also pin down the depth limit, duplicate keys, the split between
 * integers and doubles, and the release of very deep trees built without the parser.
 */
#include "runtime/data/json_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vd::runtime {
namespace {

TEST(ParseJsonTest, KeepsIntegersMemberOrderAndText) {
    Value v;
    std::string error;
    ASSERT_TRUE(
        ParseJson(R"({"z": 1, "a": [2.5, -3, 1.0, true, null, "\u00e9\n"], "m": {}})", v, error))
        << error;
    EXPECT_EQ(v.dump(), R"({"z":1,"a":[2.5,-3,1,true,null,"é\n"],"m":{}})");
    ASSERT_EQ(v.asObject().front().first, "z") << "written order, not sorted";
    const auto& a = v.find("a")->asArray();
    EXPECT_TRUE(v.find("z")->isInt());
    EXPECT_TRUE(a[1].isInt());
    EXPECT_FALSE(a[2].isInt()) << "1.0 is written as a fraction and stays a double";
    EXPECT_TRUE(v.find("m")->isObject());
}

TEST(ParseJsonTest, WideIntegers) {
    struct Case {
        const char* text;
        bool isInt;
        double value;
    } cases[] = {
        {"9223372036854775807", true, 9223372036854775807.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"18446744073709551615", false, 18446744073709551615.0},  // past int64: a double
    };
    // The kind must be checked apart from the number: as a double, 9223372036854775807 rounds up
    // to 9223372036854775808, so comparing numbers alone would not show whether the integer was
    // kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        std::string error;
        ASSERT_TRUE(ParseJson(c.text, v, error)) << error;
        EXPECT_EQ(v.isInt(), c.isInt);
        EXPECT_DOUBLE_EQ(v.asNumber(), c.value);
    }
}

// Lines and columns count from 1, and input that ends early is reported one past its last
// character: "[1, 2" has five characters, so the column is 6. Duplicate keys are reported without
// a position.
TEST(ParseJsonTest, ErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"",
         "line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"{\n  \"a\": 1,\n  \"b\": @\n}",
         "line 3, column 8: syntax error while parsing value - invalid literal"},
        {"{\"a\": 1,}",
         "line 1, column 9: syntax error while parsing object key - unexpected '}'; expected "
         "string literal"},
        {"[1, 2",
         "line 1, column 6: syntax error while parsing array - unexpected end of input; "
         "expected ']'"},
        {"{\"a\": 1}\n{}",
         "line 2, column 1: syntax error while parsing value - unexpected '{'; "
         "expected end of input"},
        {"{\"a\": \"x\ny\"}",
         "line 1, column 9: syntax error while parsing value - invalid string: control character "
         "U+000A (LF) must be escaped to \\u000A or \\n"},
        {"{\"a\": 1, \"a\": 2}", "duplicate key \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The output starts as 5 rather than null so that a parser which clears it before failing
        // would be noticed.
        Value v = 5;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, v, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(v, Value(5)) << "a failed parse leaves the output alone";
    }
}

// Nested(2, "1") gives [[1]]; with no inner text the innermost array is empty.
std::string Nested(size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// `count` keys k0, k1, ... in one object, then `extra` members written as given.
std::string ManyKeys(int count, const std::string& extra = "") {
    std::string s = "{";
    for (int i = 0; i < count; ++i)
        s += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Each earlier member ends in a comma, so the fixed last member keeps the text valid. It also
    // counts as a key: ManyKeys(100) makes 101 members.
    return s + extra + "\"end\":0}";
}

TEST(ParseJsonTest, HostileInputsGetAnErrorNotACrash) {
    // These 1,000 brackets are text, so only the outer array counts towards the depth.
    const std::string deepInString = "[\"" + std::string(1000, '[') + "\"]";
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // "" : parses
    } cases[] = {
        {"as deep as allowed", Nested(kMaxJsonDepth), ""},
        {"one level too deep", Nested(kMaxJsonDepth + 1),
         "line 1, column 513: nested deeper than 512 levels"},
        {"1,000 deep", Nested(1000), "line 1, column 513: nested deeper than 512 levels"},
        {"200,000 deep, never closed", std::string(200000, '['),
         "line 1, column 513: nested deeper than 512 levels"},
        {"deep objects on a later line",
         "\n  " +
             [] {
                 // Each turn adds five characters after the two leading spaces, so the 513th brace
                 // stands at column 2 + 512 * 5 + 1 = 2563.
                 std::string s;
                 for (int i = 0; i < 600; ++i) s += "{\"a\":";
                 return s;
             }(),
         "line 2, column 2563: nested deeper than 512 levels"},
        {"brackets inside strings do not count", deepInString, ""},
        {"escaped quote inside a string", Nested(kMaxJsonDepth - 1, "\"\\\"[[[\""), ""},
        {"50,000 keys", ManyKeys(50000), ""},
        {"50,000 keys and a repeat of the first", ManyKeys(50000, "\"k0\":1,"),
         "duplicate key \"k0\""},
        {"repeat in a small object", R"({"a":1,"b":2,"a":3})", "duplicate key \"a\""},
        {"same key in sibling objects", R"([{"a":1},{"a":2}])", ""},
        {"number too large for a double", "[1e400]",
         "line 1, column 6: number overflow parsing '1e400'"},
    };
    // The escaped-quote case has 511 real levels and three brackets in its string. A depth count
    // that took the escaped quote for the end of the string would reach 514 and refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        std::string error;
        bool ok = ParseJson(c.text, v, error);
        EXPECT_EQ(ok, c.error[0] == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(ParseJsonTest, LargeObjectsKeepEveryKeyInOrder) {
    Value v;
    std::string error;
    ASSERT_TRUE(ParseJson(ManyKeys(100), v, error)) << error;
    ASSERT_EQ(v.size(), 101u);
    EXPECT_EQ(v.asObject()[37].first, "k37");
    EXPECT_EQ(v.find("k99")->asInt(), 99);
}

TEST(ValueTest, DeepTreesBuiltInCodeAreFreedWithoutOverflow) {
    Value v;
    // Each turn wraps the previous tree one level deeper, arrays on odd turns and objects on even
    // ones. Moving avoids copying the tree, and the last turn, 199999, leaves an array holding an
    // object. Releasing one level per nested call could exhaust the stack at this depth.
    for (int i = 0; i < 200000; ++i)
        v = i % 2 ? Value(Value::Array{std::move(v)}) : Value(Value::Members{{"x", std::move(v)}});
    Value shared = v;  // a second owner: the first release must leave the tree whole
    v = Value();
    EXPECT_TRUE(shared.isArray());
    EXPECT_TRUE(shared.asArray()[0].isObject());
}

TEST(ValueTest, NumbersOutsideTheIntegerRangeAreClamped) {
    struct Case {
        double d;
        int64_t expected;
    } cases[] = {
        {1e300, INT64_MAX},
        {-1e300, INT64_MIN},
        {9223372036854775808.0, INT64_MAX},
        {-9223372036854775808.0, INT64_MIN},
        {-2.9, -2},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), INT64_MAX},
    };
    // Converting a double outside the int64 range is undefined in C++, so the limits must be
    // tested before the cast. 9223372036854775808.0 is just one above INT64_MAX; fractions are cut
    // towards zero and NaN gives 0.
    for (const Case& c : cases) EXPECT_EQ(Value(c.d).asInt(), c.expected) << c.d;
}

TEST(ParseJsonTest, MissingFileIsAnError) {
    Value v;
    std::string error;
    EXPECT_FALSE(ParseJsonFile("no/such/file.json", v, error));
    // The message does not name the file, so a caller that wants the path in its report has to add
    // it.
    EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
}  // namespace vd::runtime
