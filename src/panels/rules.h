#pragma once
// The rules screen and the start-up display notice.

#include <array>
#include <string>
#include <string_view>

#include "model/rules.h"

namespace panels {

// One line of the rules text: its blanks are part of the text the player scrolls through.
struct RulesLine {
    int lead;              // blanks before the text
    std::string_view text; // may be empty
    int trail;             // blanks after the text, before CR LF
};
inline constexpr int kRulesLines = 56;
extern const std::array<RulesLine, kRulesLines> kRulesText;

// The rules text, one CR LF at the end of every line.
const std::string& rulesText();
// The same as the browser edition shows it: the line of F11 names the page's own keys.
extern const RulesLine kPageFullScreenLine;
const std::string& pageRulesText();

void openRules(model::Rules w);
void exitRules(model::Rules w);
void dismissNotice(model::Rules w);

} // namespace panels
