// Tovrin in a web page: the game library driven by the page's JavaScript (index.js), which
// calls these functions for its frames and input and draws the frame they keep up to date.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dump.h"
#include "app/game.h"
#include "app/gamepad.h"
#include "app/json.h"
#include "app/key_names.h"
#include "app/layout.h"
#include "app/recorder.h"
#include "app/screen.h"
#include "assets/catalogue.h"
#include "assets/picture_pack.h"
#include "files/history_file.h"
#include "lot/steering.h"
#include "model/prices.h"
#include "panels/rules.h"
#include "render/bitmap.h"
#include "settings/settings.h"
#include "timers/pacing.h"
#include "timers/scheduler.h"
#include "web/load_business.h"
#include "web/page_storage.h"
#include "web/picture.h"
#include "web/web_fonts.h"
#include "web/web_services.h"

#define TOVRIN_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

constexpr const char* kAssets = "assets"; // the folder of the pictures, beside the page

// The text of tovrin_constants, which the page reads before the game starts.
std::string& constants() {
    static std::string text;
    return text;
}

struct Page {
    assets::Catalogue art{kAssets, web::takeFile};
    // What the rules know of the art, its sizes: the 1x pixels are fetched only to be shown.
    render::Sprites sizes = assets::pictureSizes();
    ui::AtlasFonts fonts;
    bool atlasAdded[5] = {};  // by scale
    web::PageStorage storage; // every file the game keeps; outlives the services that use it
    std::unique_ptr<web::WebServices> services;
    std::unique_ptr<app::Game> game;
    // Every input and step goes through the recorder, which writes them down when asked.
    std::ostringstream recording;
    std::unique_ptr<app::Recorder> input;
    app::Screen screen;
    int scale = 1;
    bool whole = true;
    std::vector<uint8_t> rgba;  // the frame as the canvas takes it
    std::vector<int32_t> dirty; // x, y, w, h of each rectangle changed, in frame pixels
    timers::Pacing pacing;
    uint64_t steps = 0;
    std::vector<int32_t> sounds; // the sounds handed to the page
    int32_t rect[4] = {};        // the last control rectangle asked for
    std::string text;            // the last text handed to the page
    std::string loaded;          // a file the player loaded, waiting for the player's OK
    settings::Settings kept;     // the settings as last written to the page's storage
};

Page* page = nullptr;

void copyToRgba(render::Rect r) {
    const render::Bitmap& frame = page->screen.frame();
    const int w = frame.width();
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* from = frame.row(y) + r.x * 3;
        uint8_t* to = page->rgba.data() + (static_cast<size_t>(y) * w + r.x) * 4;
        for (int x = 0; x < r.w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
}

// Adds the glyph atlas of scale k to the page's fonts once; false with the reason in the page's
// text when it is missing or malformed.
bool addAtlasOnce(int k) {
    if (page->atlasAdded[k]) return true;
    if (!web::addAtlas(page->fonts, k, &page->text)) return false;
    page->atlasAdded[k] = true;
    return true;
}

// Writes the sound level to the page's storage when the keys changed it; a refused write is
// told (in the page's console, and once on its bar) and tried again at the next change.
void keepSettings() {
    settings::Settings now = page->kept;
    now.sound = page->game->world().sound;
    if (now == page->kept) return;
    if (!settings::save(page->storage, now))
        std::fprintf(stderr, "tovrin: the settings could not be kept in the browser's storage\n");
    page->kept = now;
}

// Whether closing the game now leaves a day with customers still waiting, as Quit For The Day
// and a closed window leave it.
bool leavingCosts() {
    const model::World& w = page->game->world();
    const model::GameState& s = w.state;
    return !w.ended && s.dayOpen && !w.panel(model::Panel::bankruptcy).visible &&
           s.dayEnd == model::DayEnd::none && s.currentCustomer < model::kCustomers;
}

std::string textAt(const char* p, int length) {
    return std::string(p, static_cast<size_t>(std::max(0, length)));
}

} // namespace

// Memory for the page to write into (file bytes, key names, typed text), and back.
TOVRIN_EXPORT(tovrin_alloc) void* tovrinAlloc(int size) {
    return std::malloc(static_cast<size_t>(std::max(1, size)));
}
TOVRIN_EXPORT(tovrin_free) void tovrinFree(void* p) {
    std::free(p);
}

// Keeps a fetched file (its bytes, from tovrin_alloc, are taken over) under its path.
TOVRIN_EXPORT(tovrin_add_file)
void tovrinAddFile(const char* path, int pathLength, unsigned char* data, int length) {
    web::addFile(textAt(path, pathLength),
                 std::vector<unsigned char>(data, data + std::max(0, length)));
    std::free(data);
}

// Starts the game: with a seed (`seeded`) the deal of `--seed N`, else from the clock; with
// `record`, written down as tovrin --record does (a recording needs the seed). 0 when it started,
// else the length of the reason, which tovrin_text then points at.
TOVRIN_EXPORT(tovrin_init)
int tovrinInit(int seeded, uint32_t seedHigh, uint32_t seedLow, int record) {
    page = new Page;
    const std::optional<uint64_t> seed =
        seeded ? std::optional(uint64_t{seedHigh} << 32 | seedLow) : std::nullopt;
    page->services = std::make_unique<web::WebServices>(seed, page->storage);
    // The game lays its text out at 1x, whatever scale the frame is drawn at.
    if (!addAtlasOnce(1)) return static_cast<int>(page->text.size());
    page->game = std::make_unique<app::Game>(page->sizes, *page->services, page->fonts);
    page->game->start();
    // The sound as the player left it, kept in the page's storage as settings.ini keeps it.
    const settings::Reading kept = settings::load(page->storage);
    for (const std::string& complaint : kept.complaints)
        std::fprintf(stderr, "tovrin: %s\n", complaint.c_str());
    page->kept = kept.settings;
    page->game->setSoundLevel(kept.settings.sound);
    // The page names its own keys. A recording keeps the desktop's words, so that its replay
    // shows the very same state.
    if (!record) {
        model::World& w = page->game->world();
        w.control(model::ControlId::noticeText).text = model::kPageNoticeText;
        w.control(model::ControlId::rulesText).text = panels::pageRulesText();
    }
    page->input = std::make_unique<app::Recorder>(*page->game, record ? &page->recording : nullptr);
    if (record && seed) page->input->begin(*seed);
    return 0;
}

// The scale the frame is drawn at from now on (1 to 4); 0 when its pictures or its glyph atlas
// are missing.
TOVRIN_EXPORT(tovrin_set_scale) int tovrinSetScale(int k) {
    if (k < 1 || k > render::kScales || !page->art.sprites(k) || !addAtlasOnce(k)) return 0;
    page->scale = k;
    page->whole = true;
    return 1;
}

// The clock stands still from here until now (a hidden page): the next step is due now.
TOVRIN_EXPORT(tovrin_resume) void tovrinResume(double nowMs) {
    page->pacing = timers::startPacing(nowMs);
}

// Runs the steps due at `nowMs` (on the page's clock); the page calls it at every frame and before
// every input, so the steps due before an input come first.
TOVRIN_EXPORT(tovrin_run_due) void tovrinRunDue(double nowMs) {
    const int n = timers::stepsDue(page->pacing, nowMs);
    for (int i = 0; i < n && !page->game->ended(); ++i) {
        page->input->step();
        ++page->steps;
    }
}

// Runs exactly `n` steps, whatever the clock says (for tests and measurements).
TOVRIN_EXPORT(tovrin_step) void tovrinStep(int n) {
    for (int i = 0; i < n && !page->game->ended(); ++i) {
        page->input->step();
        ++page->steps;
    }
}

// Brings the frame up to date; returns how many rectangles changed (tovrin_dirty lists them).
TOVRIN_EXPORT(tovrin_draw) int tovrinDraw() {
    Page& p = *page;
    const render::Sprites* sp = p.art.sprites(p.scale);
    const int w = render::kFieldW * p.scale, h = render::kFieldH * p.scale;
    if (p.rgba.size() != static_cast<size_t>(w) * h * 4) {
        p.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        p.whole = true;
    }
    if (p.whole) p.screen.invalidate();
    const std::vector<render::Rect>& changed = p.screen.draw(*p.game, p.scale, *sp);
    p.dirty.clear();
    for (const render::Rect& r : changed) {
        const render::Rect at = render::atScale(r, p.scale);
        copyToRgba(at);
        p.dirty.insert(p.dirty.end(), {at.x, at.y, at.w, at.h});
    }
    p.whole = false;
    return static_cast<int>(changed.size());
}
TOVRIN_EXPORT(tovrin_frame) const uint8_t* tovrinFrame() {
    return page->rgba.data();
}
TOVRIN_EXPORT(tovrin_dirty) const int32_t* tovrinDirty() {
    return page->dirty.data();
}

// Mouse input in play-field pixels; buttons 1 left, 2 right, 4 middle.
TOVRIN_EXPORT(tovrin_mouse_down) void tovrinMouseDown(int x, int y, int button) {
    page->input->mouseDown(x, y, button);
}
TOVRIN_EXPORT(tovrin_mouse_up) void tovrinMouseUp(int x, int y, int button) {
    page->input->mouseUp(x, y, button);
}
TOVRIN_EXPORT(tovrin_mouse_move) void tovrinMouseMove(int x, int y) {
    page->input->mouseMove(x, y);
}
TOVRIN_EXPORT(tovrin_wheel) void tovrinWheel(int x, int y, int notches) {
    page->input->wheel(x, y, notches);
}

// A key by the name scripts give it ("Left", "Return", "Ctrl+A", "Shift+Tab"), going down
// (also the keyboard's repeat) or up. 0 when the game has no such key.
TOVRIN_EXPORT(tovrin_key) int tovrinKey(const char* name, int length, int down) {
    const auto k = app::keyFromName(textAt(name, length));
    if (!k) return 0;
    if (down)
        page->input->key(k->key, k->shift);
    else
        page->input->keyUp(k->key);
    keepSettings();
    return 1;
}
// A gamepad's button by its index in the Gamepad API's standard mapping, going down or up, and
// its left stick moved to (x, y) from -32768 to 32767: the keys of the desktop's one mapping.
TOVRIN_EXPORT(tovrin_pad_button) void tovrinPadButton(int index, int down) {
    if (const auto b = app::padButtonFromStandardIndex(index))
        app::passPadButton(*page->input, *b, down != 0);
}
TOVRIN_EXPORT(tovrin_pad_stick) void tovrinPadStick(int x, int y) {
    static app::PadStick stick;
    app::passPadStick(*page->input, stick, std::clamp(x, -32768, 32767),
                      std::clamp(y, -32768, 32767));
}
TOVRIN_EXPORT(tovrin_type) void tovrinType(const char* text, int length) {
    page->input->typeText(textAt(text, length));
}
TOVRIN_EXPORT(tovrin_focus_lost) void tovrinFocusLost() {
    page->input->focusLost();
}
// The page is closed: leaving for the day, as closing the desktop window does.
TOVRIN_EXPORT(tovrin_close) void tovrinClose() {
    if (!page->game->ended()) page->input->closeWindow();
}
TOVRIN_EXPORT(tovrin_ended) int tovrinEnded() {
    return page->game->ended() ? 1 : 0;
}
// Whether typed letters go to the coverage entry rather than to the page's own keys.
TOVRIN_EXPORT(tovrin_typing) int tovrinTyping() {
    const ui::Control* c = page->game->focus();
    return c && c->kind == ui::Kind::entry ? 1 : 0;
}

// The sounds started since the last call, as services::Sound numbers (6 the beep): how many,
// and tovrin_sounds_list points at them until the next call.
TOVRIN_EXPORT(tovrin_sounds) int tovrinSounds() {
    std::vector<int>& q = page->services->queued();
    page->sounds.assign(q.begin(), q.end());
    q.clear();
    return static_cast<int>(page->sounds.size());
}
TOVRIN_EXPORT(tovrin_sounds_list) const int32_t* tovrinSoundsList() {
    return page->sounds.data();
}
TOVRIN_EXPORT(tovrin_volume) int tovrinVolume() {
    return page->services->volume();
}

// Texts for the page: the text the player copied (Ctrl+C), the whole state as tovrin-script's
// dump prints it, the steps run so far. Each returns a length; tovrin_text points at the text.
TOVRIN_EXPORT(tovrin_take_copied) int tovrinTakeCopied() {
    const auto copied = page->game->takeCopied();
    page->text = copied ? *copied : "";
    return copied ? static_cast<int>(page->text.size()) : -1;
}
TOVRIN_EXPORT(tovrin_dump) int tovrinDump() {
    page->text = app::dump(page->game->world()).str();
    return static_cast<int>(page->text.size());
}
// Where the control of that script name ("cmdnewday") lies on the play field: 1, with
// tovrin_rect pointing at x, y, w, h; 0 when there is no such control.
TOVRIN_EXPORT(tovrin_control_rect) int tovrinControlRect(const char* name, int length) {
    const std::string wanted = textAt(name, length);
    for (const model::ControlRow& c : model::kControlRows) {
        if (wanted != c.name) continue;
        const render::Rect r = page->game->controlRect(c.id);
        page->rect[0] = r.x;
        page->rect[1] = r.y;
        page->rect[2] = r.w;
        page->rect[3] = r.h;
        return 1;
    }
    return 0;
}
TOVRIN_EXPORT(tovrin_rect) const int32_t* tovrinRect() {
    return page->rect;
}
// Whether the page's fonts draw text: they do once the glyph atlas is in.
TOVRIN_EXPORT(tovrin_draws_text) int tovrinDrawsText() {
    return page && !page->fonts.empty() ? 1 : 0;
}

// The session so far as a tovrin-script script, ending with the checks of the history and the
// whole state as they are now (they stay in the recording as it goes on).
TOVRIN_EXPORT(tovrin_recording) int tovrinRecording() {
    page->input->end();
    page->text = page->recording.str();
    return static_cast<int>(page->text.size());
}
// How many bytes of a loaded file the game looks at: the page reads no more of it.
TOVRIN_EXPORT(tovrin_load_bytes) int tovrinLoadBytes() {
    return static_cast<int>(files::kHistoryBytes);
}
// A bal.tvn the player chose, its first bytes (all of it, or more than the history's read limit)
// and its whole size: 1 when it can replace the business, with the values it holds in
// tovrin_text; 0 when it is refused, with the reason there. Nothing is stored yet.
TOVRIN_EXPORT(tovrin_load_check) int tovrinLoadCheck(const char* data, int length, double size) {
    page->loaded.clear();
    if (const auto why = web::loadRefusedNow(page->game->world())) {
        page->text = *why;
        return 0;
    }
    const std::string_view head(data, static_cast<size_t>(std::max(0, length)));
    const web::LoadCheck check = web::checkLoadedHistory(head, static_cast<uint64_t>(size));
    page->text = check.text;
    if (!check.values) return 0;
    page->loaded = head;
    return 1;
}
// The player's OK to the file last checked: the stored business is kept as bal.tvn.bad and the
// file takes its place. 1 when done, 0 when not (nothing changed); tovrin_text says which.
TOVRIN_EXPORT(tovrin_load_replace) int tovrinLoadReplace() {
    if (const auto why = web::loadRefusedNow(page->game->world())) {
        page->text = *why;
        return 0;
    }
    if (page->loaded.empty()) {
        page->text = "No file is waiting to be loaded.";
        return 0;
    }
    const bool done = web::replaceBusiness(page->storage, page->loaded, page->text);
    page->loaded.clear();
    return done ? 1 : 0;
}

TOVRIN_EXPORT(tovrin_text_length) int tovrinTextLength() {
    return static_cast<int>(page->text.size());
}
TOVRIN_EXPORT(tovrin_text) const char* tovrinText() {
    return page->text.data();
}
TOVRIN_EXPORT(tovrin_steps) double tovrinSteps() {
    return static_cast<double>(page->steps);
}

// The window's title: it tells whether the sound is muted, as the desktop's does.
TOVRIN_EXPORT(tovrin_title) int tovrinTitle() {
    page->text = page->game->world().sound.muted ? "Tovrin (muted)" : "Tovrin";
    return static_cast<int>(page->text.size());
}

// Whether leaving the page now leaves a day with customers still waiting, which costs the
// early-leaving charge; tovrin_text then holds the question the page asks before it goes.
TOVRIN_EXPORT(tovrin_leaving_costs) int tovrinLeavingCosts() {
    if (!leavingCosts()) return 0;
    page->text = model::withPrices("Leave the day? ${penalty} will be charged.");
    return static_cast<int>(page->text.size());
}

// What the page says when it comes back after closing the game as it was left: whether that
// left a day under way, and what it cost.
TOVRIN_EXPORT(tovrin_left_by_closing) int tovrinLeftByClosing() {
    page->text = leavingCosts()
                     ? model::withPrices("The day was left when you left the page, as closing "
                                         "the window leaves it: ${penalty} was charged.")
                     : "It closed when you left the page, as closing the window closes it.";
    return static_cast<int>(page->text.size());
}

// What the page needs to know of the game before it starts it, as JSON in tovrin_text: the
// field's size, the scales it is drawn at, how many sounds play at once, the sound files in the
// order of services::Sound (the beep last), the pictures of a scale and the folder of each
// scale, the glyph atlas of each scale, the stored business's key, the mouse's buttons and the
// left-right arrow's name.
TOVRIN_EXPORT(tovrin_constants) int tovrinConstants() {
    // The page's sounds are the desktop's WAV files' samples packed losslessly as FLAC.
    const auto flac = [](std::string wav) { return wav.substr(0, wav.rfind('.')) + ".flac"; };
    app::Json sounds = app::Json::array();
    for (const char* f : services::kSoundFiles)
        sounds.push(app::Json(std::string(kAssets) + "/" + flac(f)));
    sounds.push(app::Json(std::string(kAssets) + "/beep.flac"));
    app::Json packs = app::Json::array(), atlases = app::Json::array();
    for (int k = 1; k <= render::kScales; ++k) {
        packs.push(app::Json(std::string(kAssets) + "/" + assets::packFile(k)));
        atlases.push(app::Json(web::atlasPath(k)));
    }
    app::Json j = app::Json::object();
    j.add("width", app::Json(render::kFieldW));
    j.add("height", app::Json(render::kFieldH));
    j.add("scales", app::Json(render::kScales));
    j.add("soundsAtOnce", app::Json(services::kSoundsAtOnce));
    // The mouse's buttons as the game numbers them, in the browser's order: left, middle, right.
    app::Json buttons = app::Json::array();
    for (const int b : {lot::kLeftButton, lot::kMiddleButton, lot::kRightButton})
        buttons.push(app::Json(b));
    j.add("buttons", buttons);
    // The left-right arrow, which a finger steers by the half it touches.
    for (const model::ControlRow& c : model::kControlRows)
        if (c.id == model::ControlId::sidewaysArrow) j.add("sidewaysArrow", app::Json(c.name));
    j.add("sounds", sounds);
    // The beep is the last of them, and sounds one at a time.
    j.add("beep", app::Json(static_cast<int>(std::size(services::kSoundFiles))));
    j.add("packs", packs);
    j.add("atlases", atlases);
    j.add("history", app::Json(web::PageStorage().where(files::kHistoryName)));
    j.add("historyBytes", app::Json(static_cast<int>(files::kHistoryBytes)));
    constants() = j.str();
    return static_cast<int>(constants().size());
}
TOVRIN_EXPORT(tovrin_constants_text) const char* tovrinConstantsText() {
    return constants().data();
}
