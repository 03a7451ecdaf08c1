#pragma once
// The program's command line, read without touching the window, the files or the environment:
// main hands over the arguments and the two environment variables that matter, and gets back
// what to do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Options {
    bool windowed = false;        // a window instead of the whole screen
    std::string dataDir;          // where bal.tvn lives; empty for the current folder
    std::optional<uint64_t> seed; // the random draws start from it; none: from the clock
    std::string recordFile;       // the session is written there as a script; empty: not
    std::optional<int> volume;    // 0 to 100: the sound's volume, not muted; none: as kept
};

enum class Action { run, printUsage, printVersion, error };

struct CommandLine {
    Action action = Action::run;
    Options options;   // meaningful for Action::run
    std::string error; // one line without the program name, for Action::error
};

// The variables --user-data reads; an empty string stands for an unset one.
struct Environment {
    std::string xdgDataHome;
    std::string home;
};

// Reads the arguments after the program name, in order: the first --help, --version or fault
// decides, as with GNU programs.
CommandLine parseCommandLine(const std::vector<std::string_view>& args, const Environment& env);

// The folder of the player's own data, $XDG_DATA_HOME/tovrin or ~/.local/share/tovrin; empty
// when neither variable gives an absolute folder. Null pointers stand for unset variables.
std::string defaultDesktopDataDir(const char* xdgDataHome, const char* home);

std::string usageText();
// The line after a fault in the command line, pointing at the usage.
std::string tryHelpText();
std::string versionText();

// What main prints and returns for every action but run.
struct Reply {
    std::string out; // for standard output
    std::string err; // for standard error
    int status = 0;
};
std::optional<Reply> replyTo(const CommandLine& commandLine);

} // namespace platform
