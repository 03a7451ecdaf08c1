#pragma once
// Runs the commands of a script, one line at a time, on a game (README.md lists them).

#include <string>

#include "app/game.h"
#include "app/gamepad.h"
#include "assets/catalogue.h"
#include "script_line.h"
#include "services/recording.h"
#include "settings/settings.h"
#include "work_folder.h"

namespace script {

class Runner {
  public:
    // Files are read and written in `folder` alone.
    Runner(app::Game& game, services::RecordingServices& services, assets::Catalogue& art,
           WorkFolder& folder, int scale, int screenW, int screenH)
        : game_(game), svc_(services), art_(art), folder_(folder), scale_(scale), screenW_(screenW),
          screenH_(screenH) {}

    // Runs one line that holds a command.
    Status run(const Line& line);

  private:
    struct Command {
        const char* name;
        Status (Runner::*run)(const Line&);
    };
    static const Command kCommands[];

    bool live() const { return !game_.ended(); }
    Result<std::pair<int, int>> centre(const std::string& name) const;
    Result<render::Bitmap> frame() const;
    int fieldX() const;
    int fieldY() const;

    // The checks: they answer once the game has ended, too.
    Status dump(const Line& l);
    Status shot(const Line& l);
    Status expect(const Line& l);
    Status expectShot(const Line& l);
    Status expectFile(const Line& l);
    Status expectDump(const Line& l);
    Status expectPixel(const Line& l);
    // The mouse.
    Status click(const Line& l);
    Status clickAt(const Line& l);
    Status press(const Line& l);
    Status release(const Line& l);
    Status pressOrReleaseAt(const Line& l);
    Status moveTo(const Line& l);
    Status wheel(const Line& l);
    // The keyboard and the text entry.
    Status text(const Line& l);
    Status key(const Line& l);
    Status keyDownOrUp(const Line& l);
    Status type(const Line& l);
    Status pad(const Line& l); // in pad_command.cpp
    // The window and the program around the game.
    Status ok(const Line& l);
    Status close(const Line& l);
    Status focusLost(const Line& l);
    Status sound(const Line& l);
    Status loadSettings(const Line& l);
    Status saveSettings(const Line& l);
    Status writeFile(const Line& l);
    Status history(const Line& l);
    // The clock and the random draws.
    Status rand(const Line& l);
    Status seed(const Line& l);
    Status tickOrWait(const Line& l);
    // Setting the state by hand, for tests.
    Status set(const Line& l);
    Status box(const Line& l);

    app::Game& game_;
    services::RecordingServices& svc_;
    assets::Catalogue& art_;
    WorkFolder& folder_;
    int scale_; // shots draw the field this many times as large
    int screenW_, screenH_;
    bool held_ = false;
    int heldX_ = 0, heldY_ = 0, heldButton_ = 0;
    settings::Settings kept_{}; // the settings last loaded, which saving keeps but for the sound
    long stepsRun_ = 0;         // the clock's steps the script has asked for so far
    int form_ = 1;              // the form of recording the script is written in
    app::PadStick padStick_;    // the pad's left stick, as the script last moved it
};

} // namespace script
