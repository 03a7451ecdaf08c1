/*
 * Holds the JSON value, its writer and its reader to one format. Numbers, spellings, differences,
 * refusals and byte escapes are run from tables of cases, where a trace or a streamed message
 * names the row that failed. Text goes through parseJson to a value and back through str(), so a
 * change on one side that the other does not share breaks the round trips. Nesting is tested on
 * both sides of its limit: accepted at kMaxJsonDepth, refused at 65 levels.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json_read.h"

namespace {

using app::Json;

// The text is the exact output expected. 0.98 - 0.02 * 3 is worked out in doubles and lands just
// below 0.92, so its row shows that the writer keeps the digits needed to tell the two apart.
struct NumberCase {
    double value;
    const char* text;
};

// Whole numbers print as plain digits, whatever their size; the rest keep their shortest form.
const NumberCase kNumbers[] = {
    {0, "0"},
    {1, "1"},
    {-1, "-1"},
    {200, "200"},
    {100000, "100000"},
    {100019, "100019"},
    {-50001, "-50001"},
    {1000000, "1000000"},
    {2147483647, "2147483647"},
    {-2147483648.0, "-2147483648"},
    {1e15, "1000000000000000"},
    {0.06, "0.06"},
    {0.98, "0.98"},
    {1.02, "1.02"},
    {0.5, "0.5"},
    {-0.25, "-0.25"},
    {15.625, "15.625"},
    {0.98 - 0.02 * 3, "0.9199999999999999"},
    {1e-05, "1e-05"},
    {1e300, "1e+300"},
};

TEST(ScriptJson, NumbersPrintAsWholeDigitsOrShortestForm) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Json(c.value).str(), c.text);
    }
}

TEST(ScriptJson, ExpectedValuesInEitherSpellingMatchTheDump) {
    // Scripts written when the dump printed 1e+05 still compare equal.
    for (const char* text : {"100000", "1e+05", "1e5", "100000.0"}) {
        SCOPED_TRACE(text);
        const auto parsed = app::parseJson(text);
        ASSERT_TRUE(parsed);
        // The right side is built from an int and the left from text with or without an exponent
        // or fraction, so equality has to rest on the number and not on its spelling.
        EXPECT_EQ(*parsed, Json(100000));
    }
    Json o = Json::object();
    o.add("endbal", 100019);
    o.add("scale", 0.06);
    EXPECT_EQ(o.str(), R"({"endbal":100019,"scale":0.06})");
}

} // namespace

namespace {

TEST(ScriptJson, FirstDifferenceNamesThePathWhereTwoValuesPart) {
    // Dereferences without a check, so both texts of a row must be valid JSON.
    const auto parse = [](const char* text) { return *app::parseJson(text); };
    struct Case {
        const char* a;
        const char* b;
        // No value means the two are equal; an empty path means they already differ at the root.
        std::optional<std::string> path;
    };
    // Steps are keys or indexes from 0, joined by dots: in "b.1" the second element of b differs,
    // 2 against 3. A key that only the first value has is named itself, and for arrays of unequal
    // length the path is the first index past the shorter one, here 2.
    const Case cases[] = {
        {R"({"a":1,"b":[1,2]})", R"({"a":1,"b":[1,2]})", std::nullopt},
        {R"({"a":1,"b":[1,2]})", R"({"a":1,"b":[1,3]})", "b.1"},
        {R"({"a":{"c":true}})", R"({"a":{"c":false}})", "a.c"},
        {R"({"a":1,"b":2})", R"({"a":1})", "b"},
        {R"({"a":1})", R"({"x":1})", "a"},
        {R"([1,2])", R"([1,2,3])", "2"},
        {"1", "2", ""},
        {"1", R"("1")", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::firstDifference(parse(c.a), parse(c.b)), c.path) << c.a << " " << c.b;
}

} // namespace

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

// A recording is a file players share: whatever its lines hold, the reader ends with a value or
// with the reason there is none, and never runs the stack out.
TEST(ScriptJson, MalformedTextIsRefusedWithItsReason) {
    struct Case {
        std::string text;
        const char* why;
    };
    // Characters count from 1, and text that ends too early is reported one past its end: "[1,2"
    // has four characters, so the comma or bracket is missed at character 5.
    const Case cases[] = {
        {repeat("[", 65) + repeat("]", 65), "nested deeper than 64 levels at character 65"},
        {repeat("{\"a\":", 100000) + "1" + repeat("}", 100000), "nested deeper than 64 levels"},
        {repeat("[", 1000000), "nested deeper than 64 levels"},
        {R"("\u12G4")", "a \\u escape takes four hex digits"},
        {R"("\u12")", "a \\u escape takes four hex digits"},
        {R"("\u+123")", "a \\u escape takes four hex digits"},
        {R"("\u 123")", "a \\u escape takes four hex digits"},
        {R"("\u")", "a \\u escape takes four hex digits"},
        {R"("\u263A")", "a \\u escape above \\u00ff names no byte"},
        {R"("abc)", "a string without its closing quote"},
        {"[1,2", "a comma or ] expected at character 5"},
        {"[1,x]", "not a value at character 4"},
        {R"({"a" 1})", "a colon expected at character 6"},
        {R"({"a":1 "b":2})", "a comma or } expected"},
        {"{1:2}", "a string expected at character 2"},
        {"1 2", "more after the value at character 3"},
        {"", "a value expected at character 1"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because one row holds a million.
        SCOPED_TRACE(c.text.substr(0, 40));
        // Declared anew for each row, so a reason left by the row before cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(app::parseJson(c.text, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// The innermost 1 or true does not count as a level, so exactly kMaxJsonDepth brackets around it
// are still accepted.
TEST(ScriptJson, NestingUpToTheLimitReadsBackAsWritten) {
    const std::string deep =
        repeat("[", app::kMaxJsonDepth) + "1" + repeat("]", app::kMaxJsonDepth);
    const auto parsed = app::parseJson(deep);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->str(), deep);
    const std::string objects =
        repeat(R"({"a":)", app::kMaxJsonDepth) + "true" + repeat("}", app::kMaxJsonDepth);
    ASSERT_TRUE(app::parseJson(objects));
    EXPECT_EQ(app::parseJson(objects)->str(), objects);
}

// Strings hold bytes: the file values of expectfile and writefile are any bytes at all.
TEST(ScriptJson, EscapesNameBytes) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {R"("\u0041\u007a")", "Az"},
        {R"("\u00e9\u00FF")", "\xe9\xff"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {R"("\b\f\/\n\r\t\"\\")", "\b\f/\n\r\t\"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = app::parseJson(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(std::get<std::string>(parsed->v), c.bytes);
    }
    // Every byte goes through the writer and back.
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const auto back = app::parseJson(Json(all).str());
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<std::string>(back->v), all);
}

} // namespace
