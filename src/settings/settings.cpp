#include "settings/settings.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "storage/posix_storage.h"

namespace settings {

namespace {

// The keys of settings.ini, named once for the reader and the writer.
constexpr std::string_view kVolume = "volume", kMuted = "muted", kFullScreen = "full_screen",
                           kWindowWidth = "window_width", kWindowHeight = "window_height";

constexpr int kMaxWindowSide = 16384;
constexpr std::size_t kReadLimit = 64 * 1024; // a settings file is a few lines
// A file of junk is told in a few lines, not one for every line of it.
constexpr std::size_t kMaxComplaints = 5;
// A name longer than this is cut in a complaint.
constexpr std::size_t kMaxShownName = 40;

// A folder that already ends in a slash gets no second one: "/" and "a" give "/a". An empty folder
// would turn into the root, so callers pass an absolute one.
std::string joined(const std::string& folder, const std::string& rest) {
    return folder + (folder.ends_with('/') ? "" : "/") + rest;
}

// The folder of the file at `path` and its name there.
std::pair<std::string, std::string> split(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    // For "/settings.ini" the part before the slash is empty, which PosixStorage would take for
    // the current folder, so the root is named outright.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The result is a view into `s` and lives no longer than its text. Dropping '\r' lets files with
// Windows line ends read the same.
std::string_view trimmed(std::string_view s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::optional<int> wholeIn(std::string_view s, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12px" stops at 'p' and is refused, as are "+5", a value
    // too large for an int and one outside the range.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

// A name from the file as a terminal can show it: control bytes and bytes past ASCII escaped
// (\x1b), a long one cut.
std::string shown(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < name.size() && i < kMaxShownName; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > kMaxShownName) out += "...";
    return out;
}

std::optional<bool> yesNo(std::string_view s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

const char* word(bool b) {
    return b ? "true" : "false";
}

// Applies one key and value; the complaint when the line cannot be used.
std::optional<std::string> apply(Settings& s, std::string_view key, std::string_view value) {
    if (key == kVolume) {
        const auto v = wholeIn(value, 0, services::kMaxVolume);
        if (!v) return "volume is a whole number from 0 to 100";
        s.sound.volume = *v;
    } else if (key == kMuted || key == kFullScreen) {
        const auto b = yesNo(value);
        if (!b) return std::string(key) + " is true or false";
        (key == kMuted ? s.sound.muted : s.fullScreen) = *b;
    } else if (key == kWindowWidth || key == kWindowHeight) {
        const auto v = wholeIn(value, 1, kMaxWindowSide);
        if (!v) return std::string(key) + " is a whole number of pixels from 1 to 16384";
        (key == kWindowWidth ? s.windowWidth : s.windowHeight) = *v;
    } else {
        return "no such setting '" + shown(key) + "'";
    }
    return std::nullopt;
}

} // namespace

Reading parse(std::string_view text) {
    Reading r;
    int number = 0;
    int untold = 0; // lines ignored past the first few
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const size_t eq = line.find('=');
        std::optional<std::string> complaint;
        if (eq == std::string_view::npos)
            complaint = "not a key=value line";
        else
            complaint =
                apply(r.settings, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
        if (!complaint) continue;
        if (r.complaints.size() < kMaxComplaints)
            r.complaints.push_back("settings.ini line " + std::to_string(number) +
                                   " ignored: " + *complaint);
        else
            ++untold;
    }
    if (untold > 0)
        r.complaints.push_back("settings.ini: " + std::to_string(untold) + " more line" +
                               (untold == 1 ? "" : "s") + " ignored");
    return r;
}

// Values go out unchecked, so the caller keeps them within the ranges apply accepts if they are to
// be read back.
std::string format(const Settings& s) {
    std::ostringstream out;
    out << "# Tovrin's settings, kept by the game as they change.\n"
        << kVolume << "=" << s.sound.volume << "\n"
        << kMuted << "=" << word(s.sound.muted) << "\n"
        << kFullScreen << "=" << word(s.fullScreen) << "\n";
    // An unknown size is left out, because apply refuses 0 and the next load would complain about
    // it.
    if (s.windowWidth > 0 && s.windowHeight > 0)
        out << kWindowWidth << "=" << s.windowWidth << "\n"
            << kWindowHeight << "=" << s.windowHeight << "\n";
    return out.str();
}

std::string settingsPath(const char* xdgConfigHome, const char* home) {
    // A relative folder would move with the current folder; the XDG rules say to ignore it.
    const auto absolute = [](const char* s) { return s && s[0] == '/'; };
    // Null, empty and relative values all fail the test: "/cfg" gives "/cfg/tovrin/settings.ini",
    // while "cfg" leaves the choice to `home`.
    if (absolute(xdgConfigHome)) return joined(xdgConfigHome, "tovrin/settings.ini");
    if (absolute(home)) return joined(home, ".config/tovrin/settings.ini");
    return {};
}

namespace {

Reading loadNamed(storage::Storage& files, std::string_view name) {
    const storage::Read read = files.read(name, kReadLimit);
    // A settings file is a few lines: in one too big, those within the limit count.
    if (read.status == storage::Status::ok || read.status == storage::Status::tooBig)
        return parse(read.bytes);
    if (read.status == storage::Status::missing) return {};
    Reading r;
    // The defaults are returned with this complaint; bytes that came before a read error are not
    // parsed.
    r.complaints.push_back(files.where(name) +
                           (read.status == storage::Status::notRegular
                                ? " is not a file: the settings are not read"
                                : " could not be read: the settings are not read"));
    return r;
}

} // namespace

Reading load(storage::Storage& files) {
    return loadNamed(files, kSettingsName);
}

bool save(storage::Storage& files, const Settings& s) {
    return files.replace(kSettingsName, format(s)) == storage::Status::ok;
}

Reading load(const std::string& path) {
    if (path.empty()) {
        Reading r;
        r.complaints.push_back(std::string(kNotKept));
        return r;
    }
    const auto [folder, name] = split(path);
    storage::PosixStorage files(folder);
    return loadNamed(files, name);
}

bool save(const std::string& path, const Settings& s) {
    if (path.empty()) return false;
    const auto [folder, name] = split(path);
    // The flag lets replace make missing folders first; load leaves it off, so reading creates
    // nothing.
    storage::PosixStorage files(folder, true);
    return files.replace(name, format(s)) == storage::Status::ok;
}

} // namespace settings
