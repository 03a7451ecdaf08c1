// tovrin-script: drives the real game logic headlessly from a script (see README.md). Built a
// second time with TOVRIN_REPLAY as tovrin-replay, which plays a recorded session back in a
// private folder of its own, so the player's files where it is run are never touched; that one
// is also built into the game's program, which runs it when called by that name.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#ifndef __wasi__
#include <filesystem>
#endif

#include "app/game.h"
#include "assets/catalogue.h"
#include "assets/png_file.h"
#include "driver.h"
#include "runner.h"
#include "script_input.h"
#include "script_line.h"
#include "services/recording.h"
#include "ui/atlas_file.h"
#include "work_folder.h"

namespace {

#ifdef TOVRIN_REPLAY
constexpr bool kReplay = true;
constexpr const char* kDefaultName = "tovrin-replay";
#else
constexpr bool kReplay = false;
constexpr const char* kDefaultName = "tovrin-script";
#endif

// The program's name as it was called, for its messages and its usage.
std::string gName = kDefaultName;

// The lines of a script longer than this are cut in messages: a message is one short line.
constexpr std::size_t kMessageBytes = 300;

// Runs the script read from `in` on the runner's game, in the current folder; its exit status.
int runScript(script::ScriptInput& in, script::Runner& runner) {
    std::string text;
    int lineNo = 0;
    const auto stop = [&](const std::string& message, int code) {
        std::cout.flush();
        std::cerr << "line " << lineNo << ": "
                  << (message.size() > kMessageBytes ? message.substr(0, kMessageBytes) + "..."
                                                     : message)
                  << "\n";
        return code;
    };
    for (;;) {
        ++lineNo;
        switch (in.next(text)) {
        case script::ScriptInput::Got::end:
            return 0;
        case script::ScriptInput::Got::tooLong:
            return stop("longer than " + std::to_string(script::kMaxLineBytes) + " bytes", 2);
        case script::ScriptInput::Got::tooMuch:
            return stop(
                "the script goes past " + std::to_string(script::kMaxScriptBytes) + " bytes", 2);
        case script::ScriptInput::Got::failed:
            return stop("the script cannot be read further", 2);
        case script::ScriptInput::Got::line:
            break;
        }
        const script::Line line(text);
        if (line.empty() || line[0][0] == '#') continue;
        if (const script::Status failed = runner.run(line))
            return stop(failed->message, failed->code);
    }
}

// What every script of a run shares: the art, the fonts and the screen the shots are taken at.
struct Setup {
    assets::Catalogue& art;
    const render::Sprites& sprites;
    ui::Fonts& fonts;
    int scale;
    int screenW, screenH;
};

// Runs the script read from `in` on a game started afresh in the current folder; its exit
// status.
int runFresh(script::ScriptInput& in, Setup& setup) {
    // Taken before the game starts: what is in the folder now, the run did not make.
    script::WorkFolder folder;
    if (!folder.open()) {
        std::cerr << gName << ": cannot open the current folder\n";
        return 2;
    }
    services::RecordingServices services;
    app::Game game(setup.sprites, services, setup.fonts);
    game.start();
    script::Runner runner(game, services, setup.art, folder, setup.scale, setup.screenW,
                          setup.screenH);
    return runScript(in, runner);
}

// Opens the script FILE for reading; a folder is refused, as is nothing there.
int openScript(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// --each redirects the standard streams and sets a timer, which WASI cannot: the WebAssembly
// build (for testing the game's logic there) runs one script at a time.
#ifndef __wasi__
// A script run by --each that has used this much processor time stops the whole run (SIGPROF):
// it hangs. Processor time, not the clock's, so that a busy machine cannot stop a sound script;
// the slowest scenario takes a few seconds under the sanitizers.
constexpr long kEachCpuSeconds = 60;

// Arms (or, with 0, disarms) the limit on the processor time the process uses from now on.
void limitCpu(long seconds) {
    itimerval limit{};
    limit.it_value.tv_sec = seconds;
    ::setitimer(ITIMER_PROF, &limit, nullptr);
}

// Points the descriptor `fd` at the file `name` of the current folder, emptied. A link planted
// in its place is not followed, and anything but a regular file is refused before it is
// written or emptied.
bool sendTo(int fd, const std::string& name) {
    const int to =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (to < 0) return false;
    struct stat st;
    const bool ok = ::fstat(to, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(to, 0) == 0 &&
                    ::dup2(to, fd) >= 0;
    ::close(to);
    return ok;
}

// The scripts one after another, each on a game started afresh in the folder that holds it, so
// the art and the fonts are loaded once for them all. What a script prints goes to FILE.out and
// FILE.err beside it; then a line on standard output tells the status it ends with.
int runEach(const std::vector<std::string>& files, Setup& setup) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& file : files) {
        std::error_code ec;
        paths.push_back(std::filesystem::absolute(file, ec));
        if (ec) {
            std::cerr << gName << ": no such file: " << file << "\n";
            return 2;
        }
    }
    const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string name = paths[k].filename().string();
        std::cout.flush();
        std::fflush(nullptr);
        const std::clock_t began = std::clock();
        int status = 2;
        if (::chdir(paths[k].parent_path().c_str()) == 0 && sendTo(STDOUT_FILENO, name + ".out") &&
            sendTo(STDERR_FILENO, name + ".err")) {
            const int fd = openScript(name);
            limitCpu(kEachCpuSeconds);
            if (fd >= 0) {
                script::ScriptInput in(fd);
                status = runFresh(in, setup);
                ::close(fd);
            } else {
                std::cerr << gName << ": cannot read " << files[k] << "\n";
            }
            limitCpu(0);
        }
        std::cout.flush();
        std::fflush(nullptr);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        const double took = static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, " (%.2f s)", took);
        std::cout << files[k] << ": exit " << status << seconds << std::endl;
    }
    return 0;
}

// The folder a replay runs in: made afresh and removed afterwards, or the new or empty folder
// --keep names, which stays. The replay's saves, journal and files land there, never beside
// the player's business in the folder it was started from.
class ReplayFolder {
  public:
    // Makes the folder and goes into it; false, with `error` saying why, when it cannot.
    bool enter(const std::optional<std::string>& keep, std::string& error) {
        back_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (keep) {
            struct stat st;
            if (::stat(keep->c_str(), &st) == 0) {
                std::error_code ec;
                if (!S_ISDIR(st.st_mode) || !std::filesystem::is_empty(*keep, ec) || ec) {
                    error = "--keep takes a new or empty folder: " + *keep;
                    return false;
                }
            } else if (::mkdir(keep->c_str(), 0777) != 0) {
                error = "cannot make the folder " + *keep;
                return false;
            }
            path_ = *keep;
        } else {
            const char* tmp = std::getenv("TMPDIR");
            std::string name = (tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp")) +
                               "/tovrin-replay.XXXXXX";
            if (!::mkdtemp(name.data())) {
                error = "cannot make a folder to replay in: " + name;
                return false;
            }
            path_ = name, made_ = true;
        }
        if (::chdir(path_.c_str()) != 0) {
            error = "cannot go into " + path_;
            return false;
        }
        return true;
    }

    // Goes back, and removes a folder of its own with all the replay left in it.
    ~ReplayFolder() {
        if (back_ >= 0) {
            if (::fchdir(back_) != 0) std::cerr << gName << ": cannot go back to where it began\n";
            ::close(back_);
        }
        if (!made_) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec); // a link inside is removed, never followed
        if (ec) std::cerr << gName << ": cannot remove " << path_ << "\n";
    }

  private:
    int back_ = -1;
    std::string path_;
    bool made_ = false;
};
#endif

std::string usageText() {
    const std::string n = gName;
    if (kReplay)
        return "Usage: " + n +
               " [OPTION]... [FILE]\n"
               "Play back a session recorded with tovrin --record FILE (standard input when no\n"
               "FILE is given) without a window. It runs in a folder of its own, made for it and\n"
               "removed afterwards: the files where it is started are never touched.\n"
               "\n"
               "      --keep=DIR     replay in DIR, a new or empty folder, and keep it\n"
               "      --screen=WxH   a screen of W x H pixels (default: the field's size)\n"
               "      --scale=K      draw the field K times as large, 1 to 4 (default 1)\n"
               "  -h, --help         print this help and exit\n"
               "\n"
               "Exit status: 0 when the replay ends where the session ended, 1 when it goes\n"
               "elsewhere, 2 for a wrong command line or a line it cannot replay. See " +
               n + "(6).\n";
    return "Usage: " + n + " [OPTION]... [FILE]\n       " + n +
           " [OPTION]... --each FILE...\n"
           "Drive the game without a window by the commands of a script (standard input when\n"
           "no FILE is given), in the current folder.\n"
           "\n"
           "      --screen=WxH   a screen of W x H pixels (default: the field's size)\n"
           "      --scale=K      draw the field K times as large, 1 to 4 (default 1)\n"
           "      --each         run every FILE on a game started afresh in the folder that\n"
           "                       holds it; what it prints goes to FILE.out and FILE.err\n"
           "  -h, --help         print this help and exit\n"
           "\n"
           "Exit status: 0 when the script ends, 1 when a check fails, 2 for a wrong command\n"
           "line or a line of the script that is refused.\n";
}

struct Options {
    int screenW = 0, screenH = 0, scale = 1;
    bool each = false, help = false;
    std::vector<std::string> files;
    std::optional<std::string> keep;
};

// Reads the command line as tovrin reads its own: `--name=VALUE` or `--name VALUE`, `--` ends
// the options. The fault, when there is one, is said in the words tovrin uses.
std::optional<std::string> parse(const std::vector<std::string_view>& args, Options& o) {
    const auto quoted = [](std::string_view s) { return "'" + std::string(s) + "'"; };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!o.files.empty() && !o.each) return "unexpected argument " + quoted(arg);
            o.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t eq = arg.find('=');
        const std::string_view option = arg.substr(0, eq);
        const bool takesValue =
            option == "--screen" || option == "--scale" || (kReplay && option == "--keep");
        const bool known =
            takesValue || option == "-h" || option == "--help" || (!kReplay && option == "--each");
        if (!known) return "unrecognized option " + quoted(arg);
        std::string_view value;
        if (eq != std::string_view::npos) {
            if (!takesValue) return "option " + quoted(option) + " doesn't allow an argument";
            value = arg.substr(eq + 1);
        } else if (takesValue) {
            if (i + 1 == args.size()) return "option " + quoted(option) + " requires an argument";
            value = args[++i];
        }
        if (option == "-h" || option == "--help") {
            o.help = true;
            return std::nullopt;
        } else if (option == "--each") {
            if (o.files.size() > 1) return "unexpected argument " + quoted(o.files[1]);
            o.each = true;
        } else if (option == "--keep") {
            if (value.empty()) return "option '--keep' needs a folder name";
            o.keep = std::string(value);
        } else if (option == "--screen") {
            const auto screen = script::parseScreen(std::string(value));
            if (!screen)
                return "invalid screen " + quoted(value) + " (WIDTHxHEIGHT, 1 to 8192 each)";
            std::tie(o.screenW, o.screenH) = *screen;
        } else {
            if (value.size() != 1 || value[0] < '1' || value[0] > '0' + assets::kArtScales)
                return "invalid scale " + quoted(value) + " (1 to " +
                       std::to_string(assets::kArtScales) + ")";
            o.scale = value[0] - '0';
        }
    }
    return std::nullopt;
}

} // namespace

int scriptDriverMain(int argc, char** argv) {
    // The same driver is installed as tovrin-replay: messages name the command typed.
    if (argc > 0 && argv[0] && argv[0][0]) {
        const std::string called = argv[0];
        gName = called.substr(called.rfind('/') + 1);
    }
    Options o;
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    if (const auto fault = parse(args, o)) {
        std::cerr << gName << ": " << *fault << "\nTry '" << gName
                  << " --help' for more information.\n";
        return 2;
    }
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (o.screenW == 0) { // the field's own size at the scale
        o.screenW = render::kFieldW * o.scale;
        o.screenH = render::kFieldH * o.scale;
    }
    // The script is opened where the program was started, before a replay leaves for its folder.
    int scriptFd = STDIN_FILENO;
    if (!o.each && !o.files.empty()) {
        scriptFd = openScript(o.files[0]);
        if (scriptFd < 0) {
            std::cerr << gName << ": cannot read " << o.files[0] << "\n";
            return 2;
        }
    }

#ifdef __wasi__
    // A WebAssembly program has no folder of its own: its runner maps the assets to /assets.
    const std::optional<std::string> dir = "/assets";
#else
    const auto dir = assets::findAssetDir(assets::programDir(argv[0]));
#endif
    if (!dir) {
        std::cerr << gName << ": the assets folder is missing beside the program\n";
        return 1;
    }
    assets::Catalogue art(*dir, assets::readFile);
    const render::Sprites* sprites = art.sprites(1);
    if (!sprites) {
        std::cerr << gName << ": " << art.error(1) << "\n";
        return 1;
    }
    ui::AtlasFonts fonts;
    if (std::string error; !ui::loadAtlasFiles(fonts, *dir, &error)) {
        std::cerr << gName << ": " << error << "\n";
        return 1;
    }
    Setup setup{art, *sprites, fonts, o.scale, o.screenW, o.screenH};
    script::ScriptInput in(scriptFd);
#ifdef __wasi__
    if (o.each) {
        std::cerr << gName << ": --each is not built for WebAssembly\n";
        return 2;
    }
    return runFresh(in, setup);
#else
    if (o.each) return runEach(o.files, setup);
    if (!kReplay) return runFresh(in, setup);
    ReplayFolder folder;
    if (std::string error; !folder.enter(o.keep, error)) {
        std::cerr << gName << ": " << error << "\n";
        return 2;
    }
    return runFresh(in, setup);
#endif
}
