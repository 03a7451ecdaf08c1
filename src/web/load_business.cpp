/*
 * Checks a history file the player picked and, after the player's OK, swaps it in for the stored
 * business. checkLoadedHistory stores nothing: it hands back the four values with a summary, or no
 * values with a reason. replaceBusiness does not check the bytes again, so pass it only a file
 * that went through the check. tovrinLoadCheck and tovrinLoadReplace each ask loadRefusedNow
 * first, since a day can begin between the two.
 */
#include "web/load_business.h"

#include "files/history_file.h"
#include "ledger/history.h"
#include "ledger/ledger.h"

namespace web {

namespace {

// In the order of the file's lines, because the index that finds a bad line also picks its name.
constexpr const char* kLineNames[4] = {"the ending balance", "the insurance coverage",
                                       "the business day", "the number of locations"};

// A hint for a file that is not plain text at all, which the reader only sees as bad lines.
bool looksBinary(std::string_view head) {
    // The two prefixes are UTF-16 byte order marks; without a mark, UTF-16 digits still show up by
    // their zero bytes.
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") ||
           head.find('\0') != std::string_view::npos;
}

LoadCheck refused(std::string why) {
    return {std::nullopt, "This file cannot be loaded: " + std::move(why)};
}

} // namespace

LoadCheck checkLoadedHistory(std::string_view head, std::uint64_t size) {
    if (size == 0) return refused("it is empty.");
    if (size > files::kHistoryReadLimit)
        return refused("it holds " + std::to_string(size) +
                       " bytes, and a business history file holds at most " +
                       std::to_string(files::kHistoryReadLimit) + ".");
    std::array<std::string, 4> lines;
    const int count = files::historyLines(head.substr(0, files::kHistoryBytes), lines);
    std::array<std::int32_t, 4> values{};
    for (int k = 0; k < 4; ++k) {
        const auto v = k < count ? ledger::parseWhole(lines[k]) : std::nullopt;
        if (v) {
            values[k] = *v;
            continue;
        }
        // Asked only after a line has failed, so this test alone never refuses four readable
        // lines.
        if (looksBinary(head))
            return refused("it is not plain text (UTF-16 text or a binary file).");
        if (k >= count)
            return refused("a business history file has four lines, and it holds " +
                           std::to_string(count) + ".");
        return refused("line " + std::to_string(k + 1) + ", " + kLineNames[k] +
                       ", is not a whole number from -2147483648 to 2147483647.");
    }
    return {values, "Ending balance: " + ledger::money(values[0]) + "\nInsurance coverage: " +
                        ledger::money(values[1]) + "\nBusiness day: " + std::to_string(values[2]) +
                        "\nLocations: " + std::to_string(values[3])};
}

bool dayInHand(const model::World& w) {
    // A game that has ended writes nothing more.
    if (w.ended) return false;
    const model::GameState& s = w.state;
    // Any of these panels counts by itself, even when no day is open or the day has been left.
    return (s.dayOpen && s.dayEnd != model::DayEnd::left) ||
           w.panel(model::Panel::coverage).visible || w.panel(model::Panel::bankruptcy).visible ||
           w.panel(model::Panel::newLocation).visible;
}

std::optional<std::string> loadRefusedNow(const model::World& w) {
    if (!dayInHand(w)) return std::nullopt;
    return "A business cannot be loaded during a day: the day's end would write over it. "
           "Quit for the day first, then load the file.";
}

bool replaceBusiness(storage::Storage& s, std::string_view file, std::string& text) {
    const std::string_view kHistory = files::kHistoryName;
    const std::string kKept = files::damagedName(kHistory);
    // A missing history is no failure: there is simply nothing to keep. Setting it aside must come
    // before the replace, which would otherwise overwrite the only copy.
    const storage::Status kept = s.setAside(kHistory, kKept);
    if (kept != storage::Status::ok && kept != storage::Status::missing) {
        text = "Your business could not be kept as " + s.where(kKept) + ", so it was not replaced.";
        return false;
    }
    if (s.replace(kHistory, file) != storage::Status::ok) {
        // Put back where it was, so the business is found where the game looks for it.
        if (kept == storage::Status::ok) s.setAside(kKept, kHistory);
        text = "The loaded business could not be stored (the browser's storage may be full), so "
               "your business was not replaced.";
        return false;
    }
    text =
        kept == storage::Status::ok
            ? "Your business was replaced. The one it replaced is kept as " + s.where(kKept) + "."
            : "The loaded business is stored.";
    return true;
}

} // namespace web
