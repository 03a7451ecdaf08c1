/*
 * Checks how Json values print, read back and compare. Numbers are built from doubles and matched
 * against exact text, then parsed spellings are compared by value, so a script's notation does not
 * matter. The last test compares parsed pairs and expects the dotted path to where they part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/json.h"

namespace {

using app::Json;

struct NumberCase {
    double value;
    // 0.98 - 0.02 * 3 lands just under 0.92 in doubles, so its shortest exact form is
    // 0.9199999999999999.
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
        // Ends the test on a failed parse, before the empty optional is dereferenced below.
        ASSERT_TRUE(parsed);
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
    // Dereferences unchecked, so every text in the table must parse.
    const auto parse = [](const char* text) { return *app::parseJson(text); };
    struct Case {
        const char* a;
        const char* b;
        // No value means equal; an empty path means the roots themselves differ, as 1 and "1" do.
        // Array steps count from 0: [1,2] against [1,3] under b gives b.1.
        std::optional<std::string> path;
    };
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
