// Tovrin: the window, the clock and the loop around the game.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/game.h"
#include "app/recorder.h"
#include "assets/catalogue.h"
#include "assets/png_file.h"
#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/play.h"
#include "platform/sdl_services.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "storage/posix_storage.h"
#include "ui/atlas_file.h"

int scriptDriverMain(int argc, char** argv); // tools/tovrin-script

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
}

// Start-up stopped: the line that says why, and the exit status.
int refuse(const std::string& why) {
    std::fprintf(stderr, "tovrin: %s\n", why.c_str());
    SDL_Quit();
    return 1;
}

// The names of the files the game writes whole, whose temporary files a game stopped mid-write
// leaves: the history (also one moved beside a damaged one, "bal-1.tvn") and the settings.
bool writtenWhole(std::string_view name) {
    if (name == "bal.tvn" || name == "settings.ini") return true;
    if (!name.starts_with("bal-") || !name.ends_with(".tvn")) return false;
    const std::string_view number = name.substr(4, name.size() - 8);
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

// The player's settings: a line that cannot be used is told and left at its default.
platform::KeptSettings loadSettings(std::time_t started) {
    const std::string file =
        settings::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!file.empty())
        storage::PosixStorage(file.substr(0, file.rfind('/')))
            .sweepTemporaries(writtenWhole, started);
    const settings::Reading read = settings::load(file);
    for (const std::string& complaint : read.complaints)
        std::fprintf(stderr, "tovrin: %s\n", complaint.c_str());
    return {file, read.settings};
}

// The window opened, the game built and started in it, and played to its end, recorded when
// asked; the exit status.
int playInWindow(const platform::Options& options, platform::Session& session,
                 const platform::KeptSettings& kept, const std::string& assetDir,
                 assets::Catalogue& art, const render::Sprites& sprites, ui::Fonts& fonts) {
    platform::Window win(options.windowed || !kept.saved.fullScreen, sprites.icon,
                         kept.saved.windowWidth, kept.saved.windowHeight);
    if (!win.ok()) {
        std::fprintf(stderr, "tovrin: cannot open a window: %s\n", win.error().c_str());
        return 1;
    }
    // The icon with its alpha, where the archive holds it; else the picture's, on its square.
    if (const auto icon = art.windowIcon()) win.setIcon(*icon);

    platform::SdlServices services(assetDir, options.dataDir, session.seed);
    app::Game game(sprites, services, fonts);
    game.start();
    game.setSoundLevel(options.volume ? services::SoundLevel{*options.volume, false}
                                      : kept.saved.sound);
    // Every input and step goes through the recorder, which writes them down when asked.
    app::Recorder input(game, session.record.get());
    if (session.record) input.begin(*session.seed);
    int status = platform::play(game, input, win, art, kept);
    // The window closed or a signal came while the business could not be written: the box
    // that said so is gone with the window, so it is said here.
    if (services.historyUnsaved()) {
        std::fprintf(stderr, "tovrin: the business could not be saved to %s\n",
                     services.historyPath().c_str());
        status = 1;
    }
    if (session.record) {
        input.end();
        // A recording cut short cannot replay the session: that is a failure, not a detail.
        if (input.writeFailed()) {
            std::fprintf(stderr, "tovrin: the recording %s could not be fully written: %s\n",
                         options.recordFile.c_str(), session.record->fault().c_str());
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // The package installs tovrin-replay as a link to this program: called by that name, it is
    // the driver that plays a recorded session back, built in.
    const std::string_view called = argc > 0 && argv[0] ? argv[0] : "";
    if (called == "tovrin-replay" || called.ends_with("/tovrin-replay"))
        return scriptDriverMain(argc, argv);
    platform::openClosedStandardStreams();
    const std::time_t started = std::time(nullptr);
    const platform::CommandLine commandLine = platform::parseCommandLine(
        std::vector<std::string_view>(argv + 1, argv + argc), {env("XDG_DATA_HOME"), env("HOME")});
    if (const auto reply = platform::replyTo(commandLine)) {
        std::fputs(reply->out.c_str(), stdout);
        std::fputs(reply->err.c_str(), stderr);
        return reply->status;
    }
    const platform::Options& options = commandLine.options;
    auto prepared = platform::prepareSession(options);
    if (const auto* err = std::get_if<std::string>(&prepared)) {
        std::fprintf(stderr, "tovrin: %s\n", err->c_str());
        return 1;
    }
    platform::Session& session = std::get<platform::Session>(prepared);
    storage::PosixStorage(options.dataDir).sweepTemporaries(writtenWhole, started);
    const platform::KeptSettings kept = loadSettings(started);
    platform::catchQuitSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (const auto failure = platform::openDisplay(
            {env("SDL_VIDEODRIVER"), env("DISPLAY"), env("WAYLAND_DISPLAY")})) {
        std::fprintf(stderr, "tovrin: %s\n", failure->c_str());
        return 1;
    }
    const std::string exeDir = assets::programDir(argv[0]);
    const auto dir = assets::findAssetDir(exeDir);
    if (!dir) {
        std::string searched;
        for (const std::string& d : assets::assetDirCandidates(exeDir))
            searched += (searched.empty() ? "" : " and ") + d;
        return refuse("missing asset folder: looked in " + searched);
    }
    assets::Catalogue art(*dir, assets::readFile);
    const render::Sprites* sprites = art.sprites(1);
    if (!sprites) return refuse(art.error(1));
    ui::AtlasFonts fonts;
    if (std::string error; !ui::loadAtlasFiles(fonts, *dir, &error)) return refuse(error);
    const int status = playInWindow(options, session, kept, *dir, art, *sprites, fonts);
    SDL_Quit();
    return status;
}
