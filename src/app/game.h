#pragma once
// The game as the platform sees it: a World, the mouse and keyboard routed to its controls,
// the virtual clock, and the picture of the whole screen.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatch.h"
#include "app/sound_overlay.h"
#include "app/way_back.h"
#include "app/world.h"
#include "render/bitmap.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/router.h"

namespace app {

class Game {
  public:
    Game(const render::Sprites& sprites, services::Services& services, ui::Fonts& fonts);

    model::World& world() { return world_; }
    const model::World& world() const { return world_; }
    // The window's load handler; call once before anything else.
    void start();

    // Mouse input in play-field pixels; buttons 1 left, 2 right, 4 middle.
    void mouseDown(int x, int y, int button);
    void mouseUp(int x, int y, int button);
    void mouseMove(int x, int y);
    void wheel(int x, int y, int notches);
    // A key goes down; the keyboard's repeat sends it again while it is held. Left, Right and
    // Up steer the selected car as the mouse does on the arrows, when the arrows lie open and
    // no entry, message box or rules screen takes the keys.
    void key(ui::Key k, bool shift);
    void keyUp(ui::Key k);
    void typeText(const std::string& text);
    // Presses OK on the message box in front; false when none is showing.
    bool pressMessageOk();
    // The player closed the window, or the program was told to stop (SIGTERM, SIGINT, SIGHUP:
    // the signal handler only notes it, and the main loop calls this). That is leaving for the
    // day as the day menu's Quit For The Day does, but at once: the penalty, when due, is taken
    // and the history written without a message box, a day already left is not charged again,
    // and the game has ended when this returns, whatever box was showing. On the closure's
    // panel it is that panel's OK: the closure wrote the history, and nothing more is charged.
    void closeWindow();
    // The window lost the keyboard focus: a day under way pauses, and stays paused when the
    // focus comes back.
    void focusLost();
    // The level sounds play at from now on, as the settings or the command line give it.
    void setSoundLevel(services::SoundLevel level);

    void step();
    bool ended() const { return world_.ended; }

    // Draws the whole play field as the player sees it, 640 x 480 times k from the sprites of
    // scale k; changes nothing in the game. (A Screen draws just what changed since its last
    // frame.)
    void render(render::Bitmap& frame) const;
    void render(render::Bitmap& frame, int k, const render::Sprites& art) const;

    // What the frame needs beyond the World.
    ui::Fonts& fonts() const { return fonts_; }
    // The control that has the keyboard focus: the coverage entry while it shows, or the
    // button of the panel in front that Tab moved to.
    const ui::Control* focus() const;
    // Whether the control shows the focus: the caret of the focused entry, and the ring of the
    // button that Enter presses (the coverage panel's OK while its entry has the focus).
    bool showsFocus(const ui::Control& c) const;
    bool messageOkPressed() const { return messageOkPressed_; }
    // How long the sound's level still shows after M, [ or ].
    const SoundCue& soundCue() const { return soundCue_; }
    // Where a control lies on the play field.
    render::Rect controlRect(model::ControlId id) const;

    // Where a control or box lies on the play field, for the headless driver.
    std::optional<render::Rect> rectOf(Hit hit) const;
    // What a mouse event at (x, y) would land on.
    std::optional<Hit> hitAt(int x, int y) const;
    // Text the player asked to copy, taken by the platform's clipboard.
    std::optional<std::string> takeCopied();

  private:
    struct Candidate {
        Hit hit;
        render::Rect rect;
        bool enabled;
    };
    std::vector<Candidate> candidates() const;
    std::vector<ui::Target> targets() const;
    void route(const std::vector<ui::RoutedEvent>& events);
    ui::Control* focusedEntry();
    const ui::Control* focusedEntry() const;
    // Carries out the rules' effects and brings the boxes and widgets in line with the Play
    // (app::showPlay), then settles the widgets: the entry selects its text when it gains the
    // focus, and the rules text keeps its scroll inside the text. Every entry point that may
    // change the world ends with it.
    void settle();
    // The player changed the coverage entry's text: the rules read it from the Play.
    void entryEdited();
    // Repeats the scroll of a held arrow or trough of the rules text on the step clock.
    void repeatHeldScroll();
    // Whether the mouse could press the arrow: enabled, and no panel lies over it.
    bool arrowOpen(model::ControlId id) const;
    void pressArrowKey(ui::Key k);
    // An arrow let go of behind a message box is held over until the game goes on.
    void releaseArrow(Hit arrow, int button);
    void applyHeldRelease();

    // The keys and clicks around the rules: pause, sound, history, Tab and the focused button.
    // Each takes the input (true) or leaves it to the game's own handling (false).
    bool keyAroundRules(ui::Key k, bool shift);
    void keyUpAroundRules(ui::Key k);
    bool mouseAroundRules(int x, int y, int button, bool down);
    bool canPause() const;
    void changeSound(ui::Key k);
    // Tab: the next car on the lot, or the next button of the panel in front.
    void tabCars(bool back);
    void tabPanel(bool back);
    bool pressFocusedButton();
    // A click the player made on a control or box, or by its key: the ways back take theirs,
    // and keep what the day menu's clicks may change.
    void click(Hit hit);
    // Keeps the keyboard focus on a control of the panel in front, lets the journal take the
    // days the way back no longer holds, and the day that ended with the bus.
    void settleAroundRules();

    SoundCue soundCue_;
    bool overlayPressed_ = false;              // a press on the pause box or the history view
    uint32_t togglesDown_ = 0;                 // P, M, H and F1 held: their repeat toggles nothing
    std::optional<model::ControlId> keyFocus_; // the control of the panel in front with the focus
    WayBack wayBack_;

    model::World world_;
    ui::Fonts& fonts_;
    ui::Router router_;
    std::optional<std::string> copied_;
    bool messageOkPressed_ = false;
    bool entryHadFocus_ = false;
    int heldSteps_ = 0; // steps since the rules text's scroll bar was pressed

    // One device steers at a time: while the mouse holds an arrow the arrow keys do nothing,
    // and while an arrow key steers the mouse on the arrows does nothing.
    enum class Steerer { none, mouse, key };
    Steerer steerer_ = Steerer::none;
    ui::Key steeringKey_ = ui::Key::left;
    bool mouseOnArrow_ = false;
    // Left, Right and Up as they are now, so that the keyboard's repeat is told from a press.
    std::array<bool, 3> arrowKeyDown_{};
    // The arrow whose release came while a message box showed, and its button.
    std::optional<std::pair<Hit, int>> heldRelease_;
};

} // namespace app
