#pragma once
// How many members a plain struct has, counted by the compiler, so that a table listing them
// can be checked to list them all.

#include <cstddef>

namespace app {

namespace detail {

// Converts to any member's type, so `T{AnyMember{}, ...}` compiles for as many initialisers as
// T has members, and no more. (A member that is itself an array or a struct takes one whole
// AnyMember, as the conversion is found before brace elision would be tried.)
struct AnyMember {
    template <typename M> operator M() const;
};

template <typename T, typename... Members> constexpr std::size_t countMembers() {
    if constexpr (requires { T{Members{}..., AnyMember{}}; })
        return countMembers<T, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

} // namespace detail

// The number of members of the aggregate T.
template <typename T> inline constexpr std::size_t kMemberCount = detail::countMembers<T>();

} // namespace app
