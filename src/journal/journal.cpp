#include "journal/journal.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <utility>

#include "model/figures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {

namespace {

constexpr std::array<std::pair<Ending, std::string_view>, 6> kEndings{{
    {Ending::allParked, "all parked"},
    {Ending::quit, "quit"},
    {Ending::bankrupt, "bankrupt"},
    {Ending::windowClosed, "window closed"},
    {Ending::newBusiness, "new business"},
    {Ending::newLocation, "new location"},
}};

// The figures in the order of the statistics panel, which is that of their columns.
constexpr std::array<model::Money DayFigures::*, model::kFigures.size()> kFigureColumns{
    &DayFigures::beginningBalance, &DayFigures::coverage,     &DayFigures::parkingIncome,
    &DayFigures::collisions,       &DayFigures::tickets,      &DayFigures::busFares,
    &DayFigures::complaints,       &DayFigures::endingBalance};

constexpr size_t kColumns = 4 + kFigureColumns.size(); // when, location, day, figures, ending

// Reading stops here: years of play stay far below it.
constexpr size_t kReadLimit = 8 << 20;

std::optional<int32_t> whole(std::string_view s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::vector<std::string_view> split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    for (size_t from = 0;;) {
        const size_t at = line.find(sep, from);
        out.push_back(line.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

model::Money DayFigures::*figureColumn(model::Figure f) {
    return kFigureColumns[static_cast<size_t>(f)];
}

const std::string_view kHeader =
    "when\tlocation\tday\tbeginning balance\tinsurance coverage\tparking income\t"
    "collisions - uninsured\ttickets - no registration\tcustomer bus fares\t"
    "customer complaints\tending balance\tended";

std::string_view endingName(Ending e) {
    for (const auto& [ending, name] : kEndings)
        if (ending == e) return name;
    return {}; // unreachable: every ending has a name
}

std::optional<Ending> endingFromName(std::string_view name) {
    for (const auto& [ending, text] : kEndings)
        if (text == name) return ending;
    return std::nullopt;
}

std::string formatLine(const DayEntry& e) {
    std::string line = e.when;
    line += '\t' + std::to_string(e.location) + '\t' + std::to_string(e.day);
    for (model::Money DayFigures::*column : kFigureColumns)
        line += '\t' + std::to_string(e.figures.*column);
    line += '\t';
    line += endingName(e.ending);
    return line;
}

std::optional<DayEntry> parseLine(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> cells = split(line, '\t');
    if (cells.size() != kColumns || cells[0].empty() || cells[0].size() > 64) return std::nullopt;
    DayEntry e;
    e.when = std::string(cells[0]);
    const auto location = whole(cells[1]);
    const auto day = whole(cells[2]);
    const auto ending = endingFromName(cells.back());
    if (!location || !day || !ending) return std::nullopt;
    e.location = *location;
    e.day = *day;
    e.ending = *ending;
    for (size_t i = 0; i < kFigureColumns.size(); ++i) {
        const auto v = whole(cells[3 + i]);
        if (!v) return std::nullopt;
        e.figures.*kFigureColumns[i] = *v;
    }
    return e;
}

int64_t gain(const DayEntry& e) {
    return int64_t{e.figures.endingBalance} - e.figures.beginningBalance;
}

const DayEntry* bestDay(const std::vector<DayEntry>& days) {
    const DayEntry* best = nullptr;
    for (const DayEntry& d : days)
        if (!best || gain(d) > gain(*best)) best = &d;
    return best;
}

std::string journalPath(const std::string& historyPath) {
    // The history file's folder, as std::filesystem's parent_path gives it, which WASI's C++
    // library lacks: the path up to the last slash, without the slashes ending it.
    const size_t slash = historyPath.rfind('/');
    if (slash == std::string::npos) return "days.tsv";
    const size_t end = historyPath.find_last_not_of('/', slash);
    const std::string dir = end == std::string::npos ? "/" : historyPath.substr(0, end + 1);
    return dir.back() == '/' ? dir + "days.tsv" : dir + "/days.tsv";
}

bool append(const std::string& path, const DayEntry& e) {
    // Never waits on a pipe, and writes through no terminal.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text;
    char last = '\n';
    if (ok && st.st_size == 0)
        text = std::string(kHeader) + "\n";
    else if (ok && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        text = "\n"; // a line left unfinished by a crash stays a line of its own
    text += formatLine(e) + "\n";
    ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

std::vector<DayEntry> read(const std::string& path) {
    std::vector<DayEntry> days;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return days;
    struct stat st;
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
            if (text.size() >= kReadLimit) break;
        }
    }
    ::close(fd);
    // A line cut off by the limit or by a write under way is no day yet.
    const size_t complete = text.rfind('\n');
    text.resize(complete == std::string::npos ? 0 : complete + 1);
    for (std::string_view line : split(text, '\n'))
        if (auto e = parseLine(line)) days.push_back(std::move(*e));
    return days;
}

} // namespace journal
