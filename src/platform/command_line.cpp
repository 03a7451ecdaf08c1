/*
 * Turns the argument list into a CommandLine by looking each argument up in one table of options,
 * and turns every outcome but a normal run into text and an exit status. parseCommandLine goes
 * from left to right, finds an option's value, then checks and stores it in a switch. Nothing here
 * prints or exits: main passes the result to replyTo and goes on with the game when it gets
 * nothing back. A new option needs a row in kOptionForms, a case in the switch and its lines in
 * usageText, and nothing checks that the table and the usage agree.
 */
#include "platform/command_line.h"

#include <array>
#include <charconv>
#include <filesystem>

#ifndef TOVRIN_VERSION
#error "TOVRIN_VERSION must be defined by the build, from the project version"
#endif

namespace platform {

namespace {

// What an option means, apart from its spelling, so that two spellings such as --help and -h share
// one case in the switch.
enum class Name { window, dataDir, userData, seed, record, volume, help, version };

struct OptionForm {
    std::string_view option;
    Name name;
    bool takesValue;
};

// Spellings are matched whole, so a shortened --vol is not recognized. The array takes its size
// from the rows.
constexpr std::array kOptionForms{
    // clang-format off
    OptionForm{"--window", Name::window, false},
    OptionForm{"--data-dir", Name::dataDir, true},
    OptionForm{"--user-data", Name::userData, false},
    OptionForm{"--seed", Name::seed, true},
    OptionForm{"--record", Name::record, true},
    OptionForm{"--volume", Name::volume, true},
    OptionForm{"--help", Name::help, false},
    OptionForm{"-h", Name::help, false},
    OptionForm{"--version", Name::version, false},
    // clang-format on
};

// Starts from a fresh CommandLine, so options read before the fault are dropped.
CommandLine fault(std::string message) {
    CommandLine c;
    c.action = Action::error;
    c.error = std::move(message);
    return c;
}

CommandLine actionOnly(Action a) {
    CommandLine c;
    c.action = a;
    return c;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Accepts digits and nothing else: from_chars skips no blanks and takes no sign for an unsigned
// type, so "+5", "-1" and " 5" fail. "12x" fails because reading stops at the x, before the end,
// and 18446744073709551616 because it is one more than 64 bits hold. Leading zeros pass: "007" is
// 7.
std::optional<uint64_t> wholeNumber(std::string_view s) {
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

} // namespace

std::string defaultDesktopDataDir(const char* xdgDataHome, const char* home) {
    // A relative folder in either variable would move with the current folder; the XDG base
    // directory rules say to ignore such a value.
    const auto absolute = [](const char* s) { return s && s[0] == '/'; };
    // An empty string counts as unset here, since its first character is the terminating zero;
    // parseCommandLine relies on that when it passes the strings of Environment.
    if (absolute(xdgDataHome)) return (std::filesystem::path(xdgDataHome) / "tovrin").string();
    if (absolute(home))
        return (std::filesystem::path(home) / ".local" / "share" / "tovrin").string();
    return {};
}

CommandLine parseCommandLine(const std::vector<std::string_view>& args, const Environment& env) {
    CommandLine result;
    Options& o = result.options;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The program takes no plain arguments, so an empty string, a lone "-" and whatever
        // follows "--" are faults, even a known option such as --window.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            return fault("unexpected argument " + quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Without an equals sign eq is npos, and substr then gives the whole argument as the
        // option. With "--seed=5" the option is "--seed" and the value "5".
        const size_t eq = arg.find('=');
        const std::string_view option = arg.substr(0, eq);
        const OptionForm* form = nullptr;
        for (const OptionForm& s : kOptionForms)
            if (s.option == option) form = &s;
        if (!form) return fault("unrecognized option " + quoted(arg));
        std::string_view value;
        if (eq != std::string_view::npos) {
            if (!form->takesValue)
                return fault("option " + quoted(option) + " doesn't allow an argument");
            // May be empty, as in "--seed="; the cases below refuse that for each option that
            // takes a value.
            value = arg.substr(eq + 1);
        } else if (form->takesValue) {
            if (i + 1 == args.size())
                return fault("option " + quoted(option) + " requires an argument");
            // Takes the next argument whatever it looks like and steps over it, so "--data-dir
            // --window" names a folder called "--window" and does not ask for a window.
            value = args[++i];
        }

        switch (form->name) {
        case Name::help:
            // Returns at once: later arguments are not looked at, so a fault after --help goes
            // unreported, while one before it has already been returned.
            return actionOnly(Action::printUsage);
        case Name::version:
            return actionOnly(Action::printVersion);
        case Name::window:
            o.windowed = true;
            break;
        case Name::dataDir:
            if (value.empty()) return fault("option '--data-dir' needs a folder name");
            o.dataDir = value;
            break;
        // Writes the same field as --data-dir, so the later of the two on the command line
        // decides. When no folder can be formed it is a fault at once, even if a --data-dir
        // follows.
        case Name::userData: {
            const std::string dir =
                defaultDesktopDataDir(env.xdgDataHome.c_str(), env.home.c_str());
            if (dir.empty())
                return fault("option '--user-data' needs HOME or XDG_DATA_HOME set to an "
                             "absolute folder");
            o.dataDir = dir;
            break;
        }
        case Name::seed:
            // The optional keeps a seed of 0 apart from no seed at all.
            o.seed = wholeNumber(value);
            if (!o.seed)
                return fault("invalid seed " + quoted(value) +
                             " (a whole number from 0 to 18446744073709551615)");
            break;
        case Name::record:
            if (value.empty()) return fault("option '--record' needs a file name");
            o.recordFile = value;
            break;
        case Name::volume: {
            // The full 64-bit number is compared with 100 before it is narrowed to int, so a huge
            // value is refused and cannot wrap round into the range.
            const auto v = wholeNumber(value);
            if (!v || *v > 100)
                return fault("invalid volume " + quoted(value) + " (a whole number from 0 to 100)");
            o.volume = static_cast<int>(*v);
            break;
        }
        }
    }
    return result;
}

// The seed and volume ranges, the default folders and the exit statuses are written out by hand
// here and have to follow the code when it changes.
std::string usageText() {
    return "Usage: tovrin [OPTION]...\n"
           "Run a car-parking attendant service: deliver every car to its owner.\n"
           "\n"
           "      --window         start in a resizable window instead of full screen\n"
           "                         (F11 or Alt+Enter switches while playing)\n"
           "      --data-dir=DIR   keep the business file bal.tvn in DIR\n"
           "                         (default: the current folder)\n"
           "      --user-data      keep it in $XDG_DATA_HOME/tovrin or, when that is not\n"
           "                         set, ~/.local/share/tovrin (as the desktop menu does)\n"
           "      --seed=N         start the random draws from the whole number N:\n"
           "                         the same seed and the same play give the same game\n"
           "      --record=FILE    write the session to FILE as a script, which\n"
           "                         tovrin-replay FILE plays back without a window\n"
           "      --volume=N       play the sound at volume N, from 0 to 100, not muted\n"
           "                         (kept for the next time, as M, [ and ] are)\n"
           "  -h, --help           print this help and exit\n"
           "      --version        print the version and exit\n"
           "\n"
           "Keys:\n"
           "  Left, Right, Up  steer the chosen car: hold one as a mouse button on an arrow\n"
           "  Tab, Shift+Tab   choose the next or previous car on the lot; in a panel,\n"
           "                     move between its buttons\n"
           "  Enter, Space     press the chosen button, or OK in a message box\n"
           "  Escape           leave the rules or the history; in play, open the day menu,\n"
           "                     and again to go back to the day; on the coverage panel of\n"
           "                     a click that changed nothing, back to the day menu\n"
           "  F1               the rules\n"
           "  P, Pause         pause and go on (losing the window's focus pauses too)\n"
           "  M                sound off and on (a crossed-out speaker shows while off)\n"
           "  [ and ]          volume down and up; M, [ and ] show the level for a second\n"
           "  H                how the business went: the last day, the best day, a chart\n"
           "  Page Up, Page Down  in the history, an earlier or later business\n"
           "  F11, Alt+Enter   full screen or a window\n"
           "  F12              save the field as shown in a PNG file named by the time,\n"
           "                     in $XDG_PICTURES_DIR or ~/Pictures\n"
           "\n"
           "Gamepad: the D-pad or left stick steers as Left, Right and Up do, A is Enter,\n"
           "B is Escape, the left and right shoulder buttons are Shift+Tab and Tab, and\n"
           "Start is P. A pad plugged in while the game runs plays at once.\n"
           "\n"
           "Files: bal.tvn (the business) and days.tsv (one line per ended day) in the\n"
           "data folder; the sound and window settings in settings.ini in\n"
           "$XDG_CONFIG_HOME/tovrin, or ~/.config/tovrin when XDG_CONFIG_HOME is not set.\n"
           "\n"
           "Exit status: 0 when the game ends normally, 1 when it cannot start,\n"
           "2 for a wrong command line. See tovrin(6).\n";
}

std::string tryHelpText() {
    return "Try 'tovrin --help' for more information.\n";
}

// The version is joined to the literals around it at compile time, so the build has to define
// TOVRIN_VERSION as a quoted string.
std::string versionText() {
    return "tovrin " TOVRIN_VERSION "\n";
}

// An empty result tells main to go on and start the game. Requested text goes to standard output
// with status 0, a fault to standard error with status 2, so a script can tell them apart.
std::optional<Reply> replyTo(const CommandLine& commandLine) {
    switch (commandLine.action) {
    case Action::run:
        return std::nullopt;
    case Action::printUsage:
        return Reply{usageText(), "", 0};
    case Action::printVersion:
        return Reply{versionText(), "", 0};
    case Action::error:
        // The fault and where to read more; the whole usage would bury the fault.
        return Reply{"", "tovrin: " + commandLine.error + "\n" + tryHelpText(), 2};
    }
    // Reached only by a value that is none of the enumerators; each case above returns.
    return std::nullopt;
}

} // namespace platform
