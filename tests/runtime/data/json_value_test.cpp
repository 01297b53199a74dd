#include "runtime/data/json_value.h"

#include <gtest/gtest.h>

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value v;
        std::string error;
        ASSERT_TRUE(ParseJson(c.text, v, error)) << error;
        EXPECT_EQ(v.isInt(), c.isInt);
        EXPECT_DOUBLE_EQ(v.asNumber(), c.value);
    }
}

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
        Value v = 5;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, v, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(v, Value(5)) << "a failed parse leaves the output alone";
    }
}

TEST(ParseJsonTest, MissingFileIsAnError) {
    Value v;
    std::string error;
    EXPECT_FALSE(ParseJsonFile("no/such/file.json", v, error));
    EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
}  // namespace vd::runtime
