#pragma once
// The keys by the names scripts give them: X's names ("Return", "BackSpace", "Page_Up"), the
// shortcuts as "Ctrl+A", and a held Shift as a "Shift+" in front ("Shift+Home").

#include <optional>
#include <string>
#include <string_view>

#include "ui/entry.h"

namespace app {

struct NamedKey {
    ui::Key key;
    bool shift = false;
};

std::string keyName(ui::Key k, bool shift);
std::optional<NamedKey> keyFromName(std::string_view name);

} // namespace app
