#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "app/member_count.h"
#include "app/state_fields.h"
#include "render/bitmap.h"

namespace {

// The counter the completeness checks rest on takes a member that is an array, a string or a
// struct as one member, so adding any member moves the count by exactly one.
enum class Colour { red, green };
struct Mixed {
    int16_t small;
    std::array<int16_t, 12> cars;
    std::string text;
    std::array<std::string, 4> lines;
    Colour colour = Colour::green;
    render::Rect rect;
};
struct MixedPlusOne {
    int16_t small;
    std::array<int16_t, 12> cars;
    std::string text;
    std::array<std::string, 4> lines;
    Colour colour = Colour::green;
    render::Rect rect;
    bool added = false;
};
static_assert(app::kMemberCount<Mixed> == 6);
static_assert(app::kMemberCount<MixedPlusOne> == 7);

// Where each row of a field table points into `s`.
template <typename Table>
void addressesOf(const Table& table, const model::GameState& s, std::multiset<const void*>& out) {
    std::apply([&](const auto&... row) { (out.insert(&(s.*row.member)), ...); }, table);
}

// Every member of the state record is dumped or listed as left out, and none twice: with the
// count of members the header checks, this leaves no member unlisted.
TEST(StateFields, EveryFieldOfTheRecordIsListedOnce) {
    const model::GameState s;
    std::multiset<const void*> members;
    addressesOf(app::fields::kDumped, s, members);
    addressesOf(app::fields::kUndumped, s, members);
    EXPECT_EQ(members.size(), app::kMemberCount<model::GameState>);
    for (const void* m : members)
        EXPECT_EQ(members.count(m), 1u) << "a member of GameState is listed twice";
}

// `set` and `expect` find a field by its name: two fields of one name would hide one.
TEST(StateFields, EveryNameIsTheNameOfOneField) {
    model::GameState s;
    std::multiset<std::string> names;
    app::forEachField(s, [&](const char* name, auto&) { names.insert(name); });
    for (const std::string& n : names)
        EXPECT_EQ(names.count(n), 1u) << n;
    EXPECT_EQ(names.count("histline4"), 1u);
    EXPECT_EQ(names.count("custcar"), 1u);
}

} // namespace
