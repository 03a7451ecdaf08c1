// tovrin-script: drives the real game logic headlessly from a script (see README.md).

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>
#ifndef __wasi__
#include <filesystem>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include "app/game.h"
#include "assets/catalogue.h"
#include "assets/png_file.h"
#include "runner.h"
#include "script_line.h"
#include "services/recording.h"
#include "ui/atlas_file.h"

namespace {

// Runs the script read from `in` on the runner's game, in the current folder; its exit status.
int runScript(std::istream& in, script::Runner& runner) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const script::Line line(text);
        if (line.empty() || line[0][0] == '#') continue;
        if (const script::Status failed = runner.run(line)) {
            std::cout.flush();
            // A malformed line is told in one short line, however long the line was.
            const std::string message = failed->code == 2 && failed->message.size() > 300
                                            ? failed->message.substr(0, 300) + "..."
                                            : failed->message;
            std::cerr << "line " << lineNo << ": " << message << "\n";
            return failed->code;
        }
    }
    return 0;
}

// What every script of a run shares: the art, the fonts and the screen the shots are taken at.
struct Setup {
    assets::Catalogue& art;
    const render::Sprites& sprites;
    ui::Fonts& fonts;
    int scale;
    int screenW, screenH;
};

// Runs the script read from `in` on a game started afresh; its exit status.
int runFresh(std::istream& in, Setup& setup) {
    services::RecordingServices services;
    app::Game game(setup.sprites, services, setup.fonts);
    game.start();
    script::Runner runner(game, services, setup.art, setup.scale, setup.screenW, setup.screenH);
    return runScript(in, runner);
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

// Points the descriptor `fd` at the file `name`, made afresh.
bool sendTo(int fd, const std::string& name) {
    const int to = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (to < 0) return false;
    const bool ok = ::dup2(to, fd) >= 0;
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
            std::cerr << "tovrin-script: no such file: " << file << "\n";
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
            std::ifstream in(name);
            limitCpu(kEachCpuSeconds);
            if (in)
                status = runFresh(in, setup);
            else
                std::cerr << "tovrin-script: cannot read " << files[k] << "\n";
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
#endif

} // namespace

int main(int argc, char** argv) {
    // The same driver is installed as tovrin-replay: the usage names the command typed.
    const std::string name = std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1);
    const std::string kUsage = "usage: " + name + " [--screen WxH] [--scale K] [FILE]\n       " +
                               name + " [--screen WxH] [--scale K] --each FILE...\n";
    int screenW = 0, screenH = 0, scale = 1;
    bool each = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screen" && i + 1 < argc) {
            const auto screen = script::parseScreen(argv[++i]);
            if (!screen) {
                std::cerr << "tovrin-script: --screen takes WIDTHxHEIGHT\n";
                return 2;
            }
            std::tie(screenW, screenH) = *screen;
        } else if (a == "--scale" && i + 1 < argc) {
            const std::string k = argv[++i];
            if (k.size() != 1 || k[0] < '1' || k[0] > '0' + assets::kArtScales) {
                std::cerr << "tovrin-script: --scale takes 1 to " << assets::kArtScales << "\n";
                return 2;
            }
            scale = k[0] - '0';
        } else if (a == "--each") {
            each = true;
        } else if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (files.empty() || each) {
            files.push_back(a);
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (screenW == 0) { // the field's own size at the scale
        screenW = render::kFieldW * scale;
        screenH = render::kFieldH * scale;
    }
    if (!each && files.size() > 1) {
        std::cerr << kUsage;
        return 2;
    }
    std::ifstream fin;
    if (!each && !files.empty()) {
        fin.open(files[0]);
        if (!fin) {
            std::cerr << "tovrin-script: cannot read " << files[0] << "\n";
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
        std::cerr << "tovrin-script: the assets folder is missing beside the program\n";
        return 1;
    }
    assets::Catalogue art(*dir, assets::loadPng);
    const render::Sprites* sprites = art.sprites(1);
    if (!sprites) {
        std::cerr << "tovrin-script: " << art.error(1) << "\n";
        return 1;
    }
    ui::AtlasFonts fonts;
    if (std::string error; !ui::loadAtlasFiles(fonts, *dir, &error)) {
        std::cerr << "tovrin-script: " << error << "\n";
        return 1;
    }
    Setup setup{art, *sprites, fonts, scale, screenW, screenH};
#ifdef __wasi__
    if (each) {
        std::cerr << "tovrin-script: --each is not built for WebAssembly\n";
        return 2;
    }
#else
    if (each) return runEach(files, setup);
#endif
    return runFresh(files.empty() ? std::cin : fin, setup);
}
