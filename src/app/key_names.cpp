/*
 * Translates between a key with an optional held Shift and the name scripts use for it, both ways
 * over one table searched from the top. The order of rows matters: a key with two rows is written
 * under the first name, while either name is read back.
 */
#include "app/key_names.h"

#include <array>
#include <utility>

namespace app {

namespace {

constexpr std::string_view kShift = "Shift+";

// clang-format off
constexpr std::array<std::pair<ui::Key, std::string_view>, 24> kNames{{
    {ui::Key::enter, "Return"},
    {ui::Key::escape, "Escape"},
    {ui::Key::space, "Space"},
    {ui::Key::backspace, "BackSpace"},
    {ui::Key::del, "Delete"},
    {ui::Key::left, "Left"},
    {ui::Key::right, "Right"},
    {ui::Key::up, "Up"},
    {ui::Key::down, "Down"},
    {ui::Key::home, "Home"},
    {ui::Key::end, "End"},
    {ui::Key::pageUp, "Page_Up"},
    {ui::Key::pageDown, "Page_Down"},
    {ui::Key::selectAll, "Ctrl+A"},
    {ui::Key::copy, "Ctrl+C"},
    {ui::Key::paste, "Ctrl+V"},
    {ui::Key::tab, "Tab"},
    {ui::Key::pause, "P"},
    {ui::Key::pause, "Pause"}, // the same key as P: a recording writes "P"
    {ui::Key::mute, "M"},
    {ui::Key::volumeDown, "bracketleft"},
    {ui::Key::volumeUp, "bracketright"},
    {ui::Key::history, "H"},
    {ui::Key::rules, "F1"},
}};
// clang-format on

} // namespace

std::string keyName(ui::Key k, bool shift) {
    for (const auto& [key, name] : kNames)
        if (key == k) return (shift ? std::string(kShift) : std::string()) + std::string(name);
    return {}; // unreachable: the table names every key
}

std::optional<NamedKey> keyFromName(std::string_view name) {
    // The table holds names without Shift, so the prefix comes off before the search: "Shift+Home"
    // is found as Home, and "Shift+" alone leaves an empty name that matches no row.
    const bool shift = name.starts_with(kShift);
    if (shift) name.remove_prefix(kShift.size());
    for (const auto& [key, text] : kNames)
        if (text == name) return NamedKey{key, shift};
    return std::nullopt;
}

} // namespace app
