/*
 * Follows a command line from its arguments to the reply: rows of arguments go through
 * parseCommandLine, and replyTo turns the result into output text, error text and a status. The
 * tests hand in the environment values themselves, as kEnv or as a pair of their own. The later
 * tests compare texts instead: the version with CMakeLists.txt, and the options and keys with the
 * usage, the manual page, the README and the rules. Those files are read from the source tree at
 * run time, so an edit to one of them alone can make a test here fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "panels/rules.h"
#include "platform/command_line.h"

namespace {

using platform::Action;
using platform::CommandLine;
using platform::Environment;
using platform::Options;
using platform::parseCommandLine;

// Both folders are absolute, and the XDG one comes first, so --user-data under kEnv gives
// /xdg/data/tovrin and not a folder below /home/player.
const Environment kEnv{"/xdg/data", "/home/player"};

struct ParseCase {
    std::vector<std::string_view> args;
    Action action;
    Options options; // compared for Action::run
    // Compared for every action, so a row that leaves it out also demands that the parser reports
    // no error text.
    const char* error = "";
};

// This and the helpers below change only the fields they name in a default Options. A row that
// uses one therefore also demands that the other compared options keep their defaults.
Options windowed() {
    Options o;
    o.windowed = true;
    return o;
}
Options dataDir(const char* dir) {
    Options o;
    o.dataDir = dir;
    return o;
}
Options seed(uint64_t n) {
    Options o;
    o.seed = n;
    return o;
}
Options record(const char* file) {
    Options o;
    o.recordFile = file;
    return o;
}
Options volume(int v) {
    Options o;
    o.volume = v;
    return o;
}
// Expected by two rows that give the same options in opposite orders, one with separate values and
// one with the = form. The volume is not among them and must stay at its default.
Options everything() {
    Options o;
    o.windowed = true;
    o.dataDir = "saves";
    o.seed = 7;
    o.recordFile = "day.tvs";
    return o;
}

// Arguments are taken left to right, and the first --help, --version or fault decides: "--window
// --help --bogus" prints the usage, while "--bogus --help" is an error. Of several --data-dir and
// --user-data options the last one wins. An option that needs a value takes the next argument
// whatever it looks like, so "--record --window" records to a file named --window. Only the first
// = splits, so "--data-dir=a=b" names the folder a=b. Numbers are decimal even with leading zeros
// (040 is 40), and one past UINT64_MAX is refused, not wrapped to 0.
const ParseCase kParseCases[] = {
    // clang-format off
    {{}, Action::run, {}},
    {{"--window"}, Action::run, windowed()},
    {{"--data-dir", "saves"}, Action::run, dataDir("saves")},
    {{"--data-dir=saves"}, Action::run, dataDir("saves")},
    {{"--data-dir=a=b"}, Action::run, dataDir("a=b")},
    {{"--data-dir", "first", "--data-dir", "second"}, Action::run, dataDir("second")},
    {{"--data-dir", "saves", "--user-data"}, Action::run, dataDir("/xdg/data/tovrin")},
    {{"--user-data", "--data-dir", "saves"}, Action::run, dataDir("saves")},
    {{"--seed", "42"}, Action::run, seed(42)},
    {{"--seed=0"}, Action::run, seed(0)},
    {{"--seed", "007"}, Action::run, seed(7)},
    {{"--seed", "18446744073709551615"}, Action::run, seed(UINT64_MAX)},
    {{"--record", "day.tvs"}, Action::run, record("day.tvs")},
    {{"--record", "--window"}, Action::run, record("--window")},
    {{"--volume", "0"}, Action::run, volume(0)},
    {{"--volume=100"}, Action::run, volume(100)},
    {{"--volume", "040"}, Action::run, volume(40)},
    {{"--window", "--data-dir", "saves", "--seed", "7", "--record", "day.tvs"}, Action::run, everything()},
    {{"--record=day.tvs", "--seed=7", "--data-dir=saves", "--window", "--"}, Action::run, everything()},
    {{"--help"}, Action::printUsage, {}},
    {{"--window", "--help", "--bogus"}, Action::printUsage, {}},
    {{"--version"}, Action::printVersion, {}},
    {{"--version", "--help"}, Action::printVersion, {}},
    {{"-h"}, Action::printUsage, {}},
    {{"--seed", "7", "-h", "--bogus"}, Action::printUsage, {}},
    {{"--bogus", "-h"}, Action::error, {}, "unrecognized option '--bogus'"},
    {{"-h=1"}, Action::error, {}, "option '-h' doesn't allow an argument"},
    {{"-hw"}, Action::error, {}, "unrecognized option '-hw'"},
    {{"--h"}, Action::error, {}, "unrecognized option '--h'"},
    {{"--bogus", "--help"}, Action::error, {}, "unrecognized option '--bogus'"},
    {{"--bogus=1"}, Action::error, {}, "unrecognized option '--bogus=1'"},
    {{"--win"}, Action::error, {}, "unrecognized option '--win'"},
    {{"-w"}, Action::error, {}, "unrecognized option '-w'"},
    {{"-"}, Action::error, {}, "unexpected argument '-'"},
    {{"bal.tvn"}, Action::error, {}, "unexpected argument 'bal.tvn'"},
    {{"--", "--window"}, Action::error, {}, "unexpected argument '--window'"},
    {{"--window=yes"}, Action::error, {}, "option '--window' doesn't allow an argument"},
    {{"--help="}, Action::error, {}, "option '--help' doesn't allow an argument"},
    {{"--data-dir"}, Action::error, {}, "option '--data-dir' requires an argument"},
    {{"--data-dir="}, Action::error, {}, "option '--data-dir' needs a folder name"},
    {{"--record", ""}, Action::error, {}, "option '--record' needs a file name"},
    {{"--window", "--seed"}, Action::error, {}, "option '--seed' requires an argument"},
    {{"--seed", "-1"}, Action::error, {}, "invalid seed '-1' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed", "+1"}, Action::error, {}, "invalid seed '+1' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed", "1.5"}, Action::error, {}, "invalid seed '1.5' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed", " 1"}, Action::error, {}, "invalid seed ' 1' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed=12x"}, Action::error, {}, "invalid seed '12x' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed="}, Action::error, {}, "invalid seed '' (a whole number from 0 to 18446744073709551615)"},
    {{"--seed", "18446744073709551616"}, Action::error, {}, "invalid seed '18446744073709551616' (a whole number from 0 to 18446744073709551615)"},
    {{"--volume", "101"}, Action::error, {}, "invalid volume '101' (a whole number from 0 to 100)"},
    {{"--volume=-5"}, Action::error, {}, "invalid volume '-5' (a whole number from 0 to 100)"},
    {{"--volume=loud"}, Action::error, {}, "invalid volume 'loud' (a whole number from 0 to 100)"},
    {{"--volume", "18446744073709551616"}, Action::error, {}, "invalid volume '18446744073709551616' (a whole number from 0 to 100)"},
    {{"--volume"}, Action::error, {}, "option '--volume' requires an argument"},
    // clang-format on
};

TEST(CommandLine, ParsesEveryOptionAndRefusesWhatItDoesNotKnow) {
    for (const ParseCase& c : kParseCases) {
        std::string joined;
        for (const auto a : c.args)
            joined += "[" + std::string(a) + "] ";
        // The brackets show where each argument starts and ends, so an empty one or a leading
        // space can be seen in a failure: "[--seed] [ 1] ".
        SCOPED_TRACE(joined);
        const CommandLine got = parseCommandLine(c.args, kEnv);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.error, c.error);
        // For the other actions the options are left open: after "--window --help" it does not
        // matter here whether windowed was set.
        if (c.action != Action::run) continue;
        EXPECT_EQ(got.options.windowed, c.options.windowed);
        EXPECT_EQ(got.options.dataDir, c.options.dataDir);
        EXPECT_EQ(got.options.seed, c.options.seed);
        EXPECT_EQ(got.options.recordFile, c.options.recordFile);
        EXPECT_EQ(got.options.volume, c.options.volume);
    }
}

// A null pointer stands for a variable that is not set, which must give the same folder as an
// empty one.
struct DataDirCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// An absolute XDG_DATA_HOME wins, with a trailing slash not doubled. Unset, empty or relative, it
// is passed over for .local/share below an absolute home. When neither is absolute the result is
// an empty string, not a path relative to the current folder.
const DataDirCase kDataDirCases[] = {
    // clang-format off
    {"/xdg/data", "/home/player", "/xdg/data/tovrin"},
    {"/xdg/data/", "/home/player", "/xdg/data/tovrin"},
    {nullptr, "/home/player", "/home/player/.local/share/tovrin"},
    {"", "/home/player", "/home/player/.local/share/tovrin"},
    {"relative/data", "/home/player", "/home/player/.local/share/tovrin"},
    {"/xdg/data", nullptr, "/xdg/data/tovrin"},
    {nullptr, nullptr, ""},
    {"", "", ""},
    {"relative/data", "relative/home", ""},
    // clang-format on
};

TEST(CommandLine, DesktopDataDirFollowsTheXdgRules) {
    for (const DataDirCase& c : kDataDirCases) {
        // A std::string must not be built from a null pointer, so an unset variable is given a
        // name, which also tells it apart from an empty one in the trace.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(platform::defaultDesktopDataDir(c.xdgDataHome, c.home), c.expected);
    }
}

TEST(CommandLine, UserDataNeedsAnAbsoluteHome) {
    const CommandLine viaHome = parseCommandLine({"--user-data"}, {"", "/home/player"});
    EXPECT_EQ(viaHome.action, Action::run);
    EXPECT_EQ(viaHome.options.dataDir, "/home/player/.local/share/tovrin");

    // A relative XDG_DATA_HOME and an empty HOME leave no absolute folder, and the parser has to
    // say so instead of returning a run with an empty dataDir.
    const CommandLine none = parseCommandLine({"--user-data"}, {"data", ""});
    EXPECT_EQ(none.action, Action::error);
    EXPECT_EQ(none.error,
              "option '--user-data' needs HOME or XDG_DATA_HOME set to an absolute folder");
}

TEST(CommandLine, RepliesGoToTheRightStreamWithTheRightStatus) {
    // A run has nothing to print, so there is no reply at all, not one with empty texts.
    EXPECT_FALSE(platform::replyTo(parseCommandLine({"--window"}, kEnv)));

    for (const std::string_view form : {"--help", "-h"}) {
        SCOPED_TRACE(form);
        const auto help = platform::replyTo(parseCommandLine({form}, kEnv));
        // An assertion that ends the test, since the lines below dereference the reply.
        ASSERT_TRUE(help);
        EXPECT_EQ(help->out, platform::usageText());
        EXPECT_EQ(help->err, "");
        EXPECT_EQ(help->status, 0);
    }

    // Only the stream and the status matter here; the wording of the version has its own test
    // below.
    const auto version = platform::replyTo(parseCommandLine({"--version"}, kEnv));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->err, "");
    EXPECT_EQ(version->status, 0);

    // One line naming the fault and one pointing at --help, on standard error; not the usage,
    // which would push the fault off a small terminal.
    const auto wrong = platform::replyTo(parseCommandLine({"--seed", "x"}, kEnv));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->out, "");
    EXPECT_EQ(wrong->err, "tovrin: invalid seed 'x' (a whole number from 0 to "
                          "18446744073709551615)\n"
                          "Try 'tovrin --help' for more information.\n");
    // Status 2 marks a command line that was refused, where help and version end with 0.
    EXPECT_EQ(wrong->status, 2);
    const auto unknown = platform::replyTo(parseCommandLine({"-x"}, kEnv));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->err, "tovrin: unrecognized option '-x'\n"
                            "Try 'tovrin --help' for more information.\n");
    EXPECT_EQ(unknown->status, 2);
}

// A file that cannot be opened gives an empty string and no error, so a test that uses this must
// fail on empty text by itself, by a check for it or by a search that has to find something.
std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(TOVRIN_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    std::smatch m;
    // The match keeps iterators into this string, so it has to stay alive and unchanged until m[1]
    // has been read. With "project(tovrin VERSION 1.2.3" the group holds 1.2.3, and the version
    // text must be "tovrin 1.2.3" and a newline.
    const std::string cmake = readSource("CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(tovrin VERSION ([0-9.]+))")));
    EXPECT_EQ(platform::versionText(), "tovrin " + m[1].str() + "\n");
}

// The usage and the manual page both name every option the parser takes, within 80 columns.
TEST(CommandLine, UsageAndManualPageNameEveryOption) {
    const std::string usage = platform::usageText();
    const std::string manual = readSource("packaging/tovrin.6");
    ASSERT_FALSE(manual.empty());
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    // A new option has to be added to this list by hand, and to needsValue below if it takes a
    // value; nothing here asks the parser for its options.
    for (const char* option :
         {"window", "data-dir", "user-data", "seed", "record", "volume", "help", "version"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(usage.find(std::string("--") + option), std::string::npos);
        std::string roff; // the page writes every hyphen of an option as \-
        for (const char ch : std::string("--") + option)
            roff += ch == '-' ? "\\-" : std::string(1, ch);
        EXPECT_NE(manual.find(roff), std::string::npos);
        // Each one is also taken by the parser, so none is documented but refused.
        const bool needsValue =
            std::string_view(option) == "data-dir" || std::string_view(option) == "seed" ||
            std::string_view(option) == "record" || std::string_view(option) == "volume";
        // The value 1 suits all four options that need one: it is a folder name, a seed, a file
        // name and a volume within 0 to 100. The others must go without, as "--window=1" would be
        // refused.
        const std::string arg = std::string("--") + option + (needsValue ? "=1" : "");
        EXPECT_NE(parseCommandLine({arg}, kEnv).action, Action::error);
    }
    // The short form of --help is named in both too.
    EXPECT_NE(usage.find("-h, --help"), std::string::npos);
    // Matches the page's source, not its printed form, so the macro, quotes and spacing must stay
    // exactly like this.
    EXPECT_NE(manual.find(R"(.BR \-h ", " \-\-help)"), std::string::npos);
}

// The help and the manual page name the program the package ships to play a recording back,
// not the test driver it is built from.
TEST(CommandLine, RecordingsPointAtTheReplayProgramThePackageShips) {
    const std::string usage = platform::usageText();
    EXPECT_NE(usage.find("tovrin-replay"), std::string::npos);
    EXPECT_EQ(usage.find("tovrin-script"), std::string::npos);
    const std::string manual = readSource("packaging/tovrin.6");
    EXPECT_NE(manual.find(".BR tovrin\\-replay (6)"), std::string::npos);
    EXPECT_EQ(manual.find("tovrin\\-script"), std::string::npos);
}

// Every key the game answers to is told by the help, the manual page, the README and the rules
// screen's key lines, each as a word of its own.
TEST(CommandLine, HelpManualReadmeAndRulesTellEveryKey) {
    const std::pair<const char*, std::string> texts[] = {
        {"help", platform::usageText()},
        {"manual page", readSource("packaging/tovrin.6")},
        {"README", readSource("README.md")},
        {"rules", panels::rulesText()},
    };
    // These are pieces of a regular expression, not plain names, so a key with + or a bracket in
    // it needs the backslashes.
    for (const char* key :
         {"Left", "Right", "Up", "Tab", "Shift\\+Tab", "Enter", "Space", "Escape", "F1", "P",
          "Pause", "M", "\\[ and \\]", "H", "F11", "Alt\\+Enter", "F12", "[Gg]amepad"}) {
        // The key must have a text end or something other than a letter or digit on both sides: P
        // is not found in Pause, nor F1 in F11. A \b would not do for "[ and ]", which starts and
        // ends with characters that are not part of a word.
        const std::regex word(std::string("(^|[^A-Za-z0-9])") + key + "($|[^A-Za-z0-9])");
        for (const auto& [name, text] : texts) {
            // Tells a text that could not be read apart from one that lacks the key.
            EXPECT_FALSE(text.empty()) << name;
            EXPECT_TRUE(std::regex_search(text, word)) << key << " in the " << name;
        }
    }
}

} // namespace
