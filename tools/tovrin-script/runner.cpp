/*
 * Runs a script's lines against a game held in memory. Runner::run takes one line already split
 * into words, passes a recording's own lines to their check and finds the handler of the others by
 * the first word. A handler checks its words first, then feeds input to game_, changes its world,
 * or compares the world, a drawn frame or a file of folder_ with what the line expects;
 * malformed() reports a bad line and mismatch() an unmet expectation. Between lines the Runner
 * keeps the held mouse button, the settings last loaded and the clock steps used, so the order of
 * lines matters: `release`, for one, needs an earlier `press`.
 */
#include "runner.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <sstream>
#include <type_traits>

#include "app/apply_effects.h"
#include "app/dump.h"
#include "app/key_names.h"
#include "app/layout.h"
#include "app/recorder.h"
#include "app/stacking.h"
#include "app/state_fields.h"
#include "assets/png_file.h"
#include "model/names.h"
#include "script_input.h"
#include "ui/entry.h"

namespace script {

namespace {

using app::Hit;
using app::Json;
using app::Target;
using model::ControlId;

// No session runs the clock this long (over 18 days): a larger count, on one line or on all
// the lines of a script together, is a mistake, refused rather than run for ever.
constexpr long kMaxSteps = 100'000'000;

// A box is placed and sized within this many pixels either way: far past the screen, yet its
// edges can be added and compared without overflow.
constexpr int kMaxBoxPixels = 100'000;

// A file that `expectfile` reads is compared with a value from one line, which is never longer.
constexpr std::size_t kMaxComparedBytes = kMaxLineBytes;

// A settings file is a few lines; the game reads no more of one than this either.
constexpr std::size_t kSettingsBytes = 64 * 1024;

// The count includes the command word, so need(l, 1) means no arguments. A Status that holds
// something is a failure, hence `if (Status s = need(...)) return s;`, while a Result tests true
// on success: the two read the opposite way round. Handlers call this before indexing the line,
// since l[k] relies on the word being there.
Status need(const Line& l, size_t n) {
    if (l.size() != n) return malformed("wrong number of arguments for " + l[0]);
    return std::nullopt;
}

// Turns a script's name for a thing on the field into the Hit that the game's own calls take.
// Names with an index are settled first, then the plain ones; what Hit::index means depends on the
// target: a car's number, a panel's id or a control's id.
Result<Hit> lookup(const std::string& name) {
    // splitIndex gives a negative index when the name carries none, which is why `piccar` alone is
    // refused below and why the later test for index >= 0 catches an index on a name that takes
    // none.
    const auto split = splitIndex(name);
    if (!split) return split.failure();
    const auto& [base, index] = *split;
    if (base == "piccar" || base == "piccust") {
        if (index < 0 || index >= model::kCars) return malformed("no such box: " + name);
        return Hit{base == "piccar" ? Target::car : Target::customer, index};
    }
    // Index 0 is the sideways arrow and 1 the up arrow. The loop over kControlRows leaves these
    // two out, so this is the one way to name them.
    if (base == "imgdirect") {
        if (index != 0 && index != 1) return malformed("no such hot spot: " + name);
        return Hit{Target::control,
                   static_cast<int>(index == 0 ? ControlId::sidewaysArrow : ControlId::upArrow)};
    }
    // From here on a name must stand without an index, so a panel or control followed by one is
    // refused even if its base name exists.
    if (index >= 0) return malformed("no such control: " + name);
    if (base == "picbus") return Hit{Target::bus, 0};
    if (base == "picpolice") return Hit{Target::police, 0};
    for (const model::PanelRow& p : model::kPanelRows)
        if (base == p.name) return Hit{Target::panel, static_cast<int>(p.id)};
    for (const model::ControlRow& c : model::kControlRows)
        if (base == c.name && c.id != ControlId::sidewaysArrow && c.id != ControlId::upArrow)
            return Hit{Target::control, static_cast<int>(c.id)};
    return malformed("no such control: " + name);
}

// These are the button numbers given to mouseDown and mouseUp; the literal 1 in click and clickAt
// is the left button of this table.
Result<int> buttonOf(const std::string& s) {
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "middle") return 4;
    return malformed("no such button: " + s);
}

// The NamedKey found carries a shift flag beside the key, so one name can stand for a key pressed
// with shift.
Result<app::NamedKey> keyOf(const std::string& s) {
    const auto k = app::keyFromName(s);
    if (!k) return malformed("no such key: " + s);
    return *k;
}

// A whole number for a field, within its range when it has one and within its type always.
template <typename T>
Result<T> wholeFor(const std::string& name, const std::string& value,
                   const app::FieldRange* range) {
    // The value is read as a double so that the limits can be compared before the cast: casting a
    // double that does not fit the integer type is undefined.
    const Result<double> d = toDouble(value);
    if (!d) return d.failure();
    // A range from kFieldRanges replaces the type's limits instead of narrowing them, so its min
    // and max must themselves fit T.
    const double lo = range ? range->min : static_cast<double>(std::numeric_limits<T>::min());
    const double hi = range ? range->max : static_cast<double>(std::numeric_limits<T>::max());
    if (*d < lo || *d > hi)
        return malformed("out of range for " + name + ": " + shown(value) + " (" +
                         std::to_string(static_cast<long long>(lo)) + " to " +
                         std::to_string(static_cast<long long>(hi)) + ")");
    return static_cast<T>(*d);
}

// custcar: twelve numbers separated by commas.
template <typename A>
Status setOwnedCars(A& cars, const std::string& value, const app::FieldRange* range) {
    std::stringstream in(value);
    std::string item;
    size_t k = 0;
    while (std::getline(in, item, ',')) {
        // Checked before the store, so an item too many is refused instead of written past the
        // end: with 12 entries, the thirteenth item arrives with k at 12 and stops here.
        if (k >= cars.size()) return malformed("custcar takes 12 numbers");
        const auto car = wholeFor<typename A::value_type>("custcar", item, range);
        if (!car) return car.failure();
        cars[k++] = *car;
    }
    // Too few items end the loop early with k short of the size, and are refused as well.
    if (k != cars.size()) return malformed("custcar takes 12 numbers");
    return std::nullopt;
}

// Picks the parser by the field's type at compile time; forEachField hands over fields of
// differing types, and each gets its own instance of this. The range reaches only the whole
// numbers and the list of cars.
template <typename T>
Status setValue(T& v, const std::string& name, const std::string& value,
                const app::FieldRange* range) {
    // The order of the branches matters: bool is an integral type too, so its branch must come
    // before the is_integral_v one, or `true` would be parsed as a number.
    if constexpr (std::is_same_v<T, std::string>) {
        v = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        const Result<bool> b = toBool(value);
        if (!b) return b.failure();
        v = *b;
    } else if constexpr (std::is_same_v<T, double>) {
        const Result<double> d = toDouble(value);
        if (!d) return d.failure();
        v = *d;
    } else if constexpr (std::is_integral_v<T>) {
        const Result<T> n = wholeFor<T>(name, value, range);
        if (!n) return n.failure();
        v = *n;
    } else if constexpr (std::is_enum_v<T>) {
        const auto e = model::fromName<T>(value);
        if (!e) return malformed("no such value for " + name + ": " + value);
        v = *e;
    } else {
        // Whatever no branch above takes is treated as a list of cars, so a field of a new kind
        // needs its own branch unless it has size(), value_type and indexing.
        return setOwnedCars(v, value, range);
    }
    return std::nullopt;
}

// Finds the field by name among those forEachField visits and sets it in place through the
// reference it is given.
Status setField(model::GameState& s, const std::string& name, const std::string& value) {
    // Stays null for a field without a row in kFieldRanges; wholeFor then falls back on the type's
    // limits.
    const app::FieldRange* range = nullptr;
    for (const app::FieldRange& r : app::kFieldRanges)
        if (name == r.name) range = &r;
    bool found = false;
    Status status;
    app::forEachField(s, [&](const char* n, auto& v) {
        // The callback runs for the other fields as well, so it must leave them, and `found`,
        // alone. `found` is kept apart from `status` because an empty status means success and
        // could not tell a field that was set from one that was never met.
        if (name != n) return;
        found = true;
        status = setValue(v, name, value, range);
    });
    if (!found) return malformed("no such field: " + name);
    return status;
}

// Cars are tagged with where they are headed, customers with where their own car is.
Status setTag(model::World& w, Hit hit, const std::string& value) {
    // heading() and ownCar() give references into the world, so the assignments below change it
    // directly. The name is looked up in a different enum for each target, so a car's tag is not
    // accepted for a customer unless both enums have it.
    if (hit.target == Target::car) {
        const auto h = model::fromName<model::Heading>(value);
        if (!h) return malformed("no such car tag: " + value);
        w.heading(hit.index) = *h;
    } else if (hit.target == Target::customer) {
        const auto p = model::fromName<model::CarPlace>(value);
        if (!p) return malformed("no such customer tag: " + value);
        w.ownCar(hit.index) = *p;
    } else {
        return malformed("only cars and customers have a tag");
    }
    return std::nullopt;
}

// One PROP=VALUE of the `box` command.
// A figure's place and look are the Play's; a panel's showing too, the rest the view's.
Status setBoxProperty(model::World& w, Hit hit, render::Box& b, model::Look* look,
                      const std::string& prop, const std::string& value) {
    // Handled before the box and the look because a tag belongs to neither: it needs only the
    // world and the hit.
    if (prop == "tag") return setTag(w, hit, value);
    if (prop == "left" || prop == "top" || prop == "width") {
        const Result<int> n = toInt(value);
        if (!n) return n.failure();
        // The limits are inclusive and hold for left, top and width alike: 100000 is taken, 100001
        // refused.
        if (*n < -kMaxBoxPixels || *n > kMaxBoxPixels)
            return malformed("a box's " + prop + " lies from " + std::to_string(-kMaxBoxPixels) +
                             " to " + std::to_string(kMaxBoxPixels) + ": " + value);
        // `look` is null for a thing that has none. Where there is one, the value goes there and
        // `b` is left as it was; box() calls showPlay afterwards.
        if (prop == "left")
            (look ? look->left : b.left) = *n;
        else if (prop == "top")
            (look ? look->top : b.top) = *n;
        else if (look)
            look->width = *n;
        else
            render::resizeBox(b, *n, b.height);
        return std::nullopt;
    }
    // There are three places to write: the look if there is one, panelStates for a panel's
    // visibility, and otherwise the box itself. A panel's `enabled` therefore goes to the box
    // while its `visible` does not.
    if (prop == "visible" || prop == "enabled") {
        const Result<bool> on = toBool(value);
        if (!on) return on.failure();
        if (look)
            (prop == "visible" ? look->visible : look->enabled) = *on;
        else if (prop == "visible" && hit.target == Target::panel)
            w.panelStates[hit.index].visible = *on;
        else
            (prop == "visible" ? b.visible : b.enabled) = *on;
        return std::nullopt;
    }
    return malformed("no such box property: " + prop);
}

std::string rgbText(render::Rgb c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// Reads words from..from+n-1 of the line as whole numbers into `out`.
template <size_t N> Status toInts(const Line& l, size_t from, std::array<int, N>& out) {
    // The caller must have checked that the line has from + N words. With from 2 and four numbers,
    // words 2 to 5 are read, which is why expectShot asks for six words first.
    for (size_t k = 0; k < N; ++k) {
        const Result<int> n = toInt(l[from + k]);
        if (!n) return n.failure();
        out[k] = *n;
    }
    return std::nullopt;
}

} // namespace

// clang-format off
const Runner::Command Runner::kCommands[] = {
    {"dump", &Runner::dump},               {"shot", &Runner::shot},
    {"expect", &Runner::expect},           {"expectshot", &Runner::expectShot},
    {"expectfile", &Runner::expectFile},   {"click", &Runner::click},
    {"clickat", &Runner::clickAt},         {"press", &Runner::press},
    {"release", &Runner::release},         {"text", &Runner::text},
    {"expectdump", &Runner::expectDump},   {"writefile", &Runner::writeFile},
    {"pressat", &Runner::pressOrReleaseAt}, {"releaseat", &Runner::pressOrReleaseAt},
    {"moveto", &Runner::moveTo},           {"wheel", &Runner::wheel},
    {"key", &Runner::key},                 {"keydown", &Runner::keyDownOrUp},
    {"keyup", &Runner::keyDownOrUp},       {"type", &Runner::type},
    {"ok", &Runner::ok},                   {"close", &Runner::close},
    {"rand", &Runner::rand},               {"seed", &Runner::seed},
    {"tick", &Runner::tickOrWait},         {"wait", &Runner::tickOrWait},
    {"set", &Runner::set},                 {"box", &Runner::box},
    {"expectpixel", &Runner::expectPixel}, {"focuslost", &Runner::focusLost},
    {"sound", &Runner::sound},             {"loadsettings", &Runner::loadSettings},
    {"savesettings", &Runner::saveSettings}, {"history", &Runner::history},
    {"pad", &Runner::pad},
};
// clang-format on

Status Runner::run(const Line& line) {
    // Tested before the table, so a recording's command would win over a handler of the same name.
    if (app::isRecordingCommand(line[0])) {
        // A recording's own lines: its form, and the state's hash along the way.
        if (const auto wrong = app::checkRecordingLine(line.words(), game_.world(), form_))
            return Failure{wrong->status, wrong->message};
        return std::nullopt;
    }
    // Several names share one handler, which then reads line[0] to tell them apart: `tick` and
    // `wait` both reach tickOrWait. A new name for a shared handler has to be known there too.
    for (const Command& c : kCommands)
        if (line[0] == c.name) return (this->*c.run)(line);
    return malformed("unknown command: " + line[0]);
}

// Gives the point that click and press aim at, in the coordinates that the mouse calls of game_
// take.
Result<std::pair<int, int>> Runner::centre(const std::string& name) const {
    const Result<Hit> hit = lookup(name);
    if (!hit) return hit.failure();
    // A name can be valid and still have no rectangle, so this is a second check after lookup. The
    // halves are cut to whole pixels: x 10 and w 5 give 10 + 2 = 12.
    const auto r = game_.rectOf(*hit);
    if (!r) return malformed("no such control: " + name);
    return std::pair{r->x + r->w / 2, r->y + r->h / 2};
}

// The field drawn at the shots' scale.
Result<render::Bitmap> Runner::frame() const {
    // The sprites are asked for at scale_, the same scale that render is given, so one pixel of
    // the play field becomes scale_ by scale_ real pixels in the bitmap.
    const render::Sprites* sprites = art_.sprites(scale_);
    if (!sprites) return Failure{1, art_.error(scale_)}; // the art, not the script, is at fault
    render::Bitmap field;
    game_.render(field, scale_, *sprites);
    return field;
}

// Where the field's top-left corner lies on the screen: in the middle; on a smaller screen its
// edges are cut equally.
int Runner::fieldX() const {
    // Negative when the scaled field is wider than the screen: a field of 640 real pixels on a
    // screen of 600 starts at -20, losing 20 on either side.
    return (screenW_ - render::kFieldW * scale_) / 2;
}
int Runner::fieldY() const {
    return (screenH_ - render::kFieldH * scale_) / 2;
}

Status Runner::dump(const Line& l) {
    if (Status s = need(l, 1)) return s;
    std::cout << app::dump(game_.world()).str() << "\n";
    return std::nullopt;
}

// The picture written is a whole screen, teal around the field. expectShot finds the field in it
// again with the same fieldX and fieldY, so the two must go on placing it alike.
Status Runner::shot(const Line& l) {
    if (Status s = need(l, 2)) return s;
    // Both the name and the frame are settled before anything is written, so a bad name or missing
    // art leaves the folder untouched.
    const Result<std::string> file = workingFile(l[1]);
    if (!file) return file.failure();
    const Result<render::Bitmap> field = frame();
    if (!field) return field.failure();
    const int w = field->width(), h = field->height();
    render::Bitmap screen(screenW_, screenH_, ui::kTeal);
    render::draw(screen, {fieldX(), fieldY(), w, h}, *field, {0, 0, w, h}, render::Rop::copy);
    const auto png = assets::encodePng(screen);
    if (!png || !folder_.write(*file, *png)) return malformed("cannot write " + *file);
    return std::nullopt;
}

// The path is word 1 and the expected JSON is the rest of the line, so a value may contain blanks.
// It is compared as in expectDump: an object need only name the keys that matter.
Status Runner::expect(const Line& l) {
    if (l.size() < 3) return malformed("expect takes a path and a value");
    const Result<Json> want = jsonOf(l.after(1));
    if (!want) return want.failure();
    const Json d = app::dump(game_.world());
    const Json* got = app::find(d, l[1]);
    if (!got) return malformed("no such path: " + shown(l[1]));
    if (app::firstDifferenceIn(*got, *want))
        return mismatch(l[1] + " is " + cut(got->str()) + ", expected " + cut(want->str()));
    return std::nullopt;
}

// Compares one rectangle of the current frame with an earlier `shot`. The rectangle is given in
// play-field pixels, while the picture is in real screen pixels, so each pixel is scaled, then
// shifted by the field's corner.
Status Runner::expectShot(const Line& l) {
    if (Status s = need(l, 6)) return s;
    std::array<int, 4> xywh{};
    if (Status s = toInts(l, 2, xywh)) return s;
    const Result<std::string> name = workingFile(l[1]);
    if (!name) return name.failure();
    const std::string& file = *name;
    const render::Rect r{xywh[0], xywh[1], xywh[2], xywh[3]};
    // Summed in 64 bits: a corner near the int limit must be refused, not overflow.
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || int64_t{r.x} + r.w > render::kFieldW ||
        int64_t{r.y} + r.h > render::kFieldH)
        return malformed("not a rectangle of the play field");
    // The picture's size is read from its header first: a file that claims a picture of
    // another size is refused before anything is unpacked.
    const FileRead read = folder_.read(file, pictureLimit(screenW_, screenH_));
    if (read.found != Found::file) return malformed("cannot read " + file);
    const auto size = pngSize(read.bytes);
    if (!size) return malformed(file + " is not a PNG picture");
    // A file longer than pictureLimit comes back not whole and counts as one of another size, so
    // it never reaches the decoder.
    if (!read.whole || *size != std::pair{screenW_, screenH_})
        return malformed(file + " was not taken at this screen size");
    const auto earlier = assets::decodePng(
        reinterpret_cast<const unsigned char*>(read.bytes.data()), read.bytes.size());
    // The size is tested again on the decoded picture because the loop below indexes it by the
    // screen's size.
    if (!earlier || earlier->width() != screenW_ || earlier->height() != screenH_)
        return malformed("cannot read " + file);
    // A field larger than the screen is cut at the edges, and pixels out there are in no shot.
    // With fieldX() at -20 and scale 2, a rectangle at x 5 would start at -10 and is refused; one
    // at x 10 starts at 0 and passes.
    if (fieldX() + r.x * scale_ < 0 || fieldY() + r.y * scale_ < 0 ||
        fieldX() + (r.x + r.w) * scale_ > screenW_ || fieldY() + (r.y + r.h) * scale_ > screenH_)
        return malformed("that rectangle is cut off the screen");
    const Result<render::Bitmap> field = frame();
    if (!field) return field.failure();
    int differ = 0;
    std::string first;
    // Real pixels of the rectangle at the shots' scale, named by their play-field pixel.
    for (int y = r.y * scale_; y < (r.y + r.h) * scale_; ++y)
        for (int x = r.x * scale_; x < (r.x + r.w) * scale_; ++x) {
            // `field` holds the play field alone and `earlier` the whole screen, hence the shift
            // on one side only. At scale 2 a rectangle with x 3 and w 2 covers x 6 to 9, which the
            // message gives as play-field pixels 3 and 4.
            const render::Rgb now = field->at(x, y);
            const render::Rgb then = earlier->at(x + fieldX(), y + fieldY());
            if (now == then) continue;
            // Only the first difference is described, topmost and then leftmost because the loop
            // goes row by row; the rest are just counted. The count is of real pixels, so at scale
            // 2 one changed play-field pixel can count as four.
            if (differ++ == 0)
                first = "pixel " + std::to_string(x / scale_) + " " + std::to_string(y / scale_) +
                        " is " + rgbText(now) + ", was " + rgbText(then);
        }
    if (differ > 0)
        return mismatch(std::to_string(differ) + " pixels differ from " + file + ", first " +
                        first);
    return std::nullopt;
}

// Expecting null passes when no regular file could be read under that name, so a script can also
// state that a file must not be there.
Status Runner::expectFile(const Line& l) {
    if (l.size() < 3) return malformed("expectfile takes a file name and a value");
    const Result<Json> want = jsonOf(l.after(1));
    if (!want) return want.failure();
    const Result<std::string> name = workingFile(l[1]);
    if (!name) return name.failure();
    // Nothing but a regular file of the folder is read: anything else holds nothing (null).
    const FileRead read = folder_.read(*name, kMaxComparedBytes);
    const Json got = read.found == Found::file ? Json(read.bytes) : Json();
    // Must come before the comparison: a file that was not read whole holds only its beginning in
    // `bytes`, and that could equal the expected value.
    if (!read.whole)
        return mismatch(*name + " holds more than " + std::to_string(kMaxComparedBytes) +
                        " bytes, expected " + cut(want->str()));
    if (!(got == *want))
        return mismatch(*name + " holds " + cut(got.str()) + ", expected " + cut(want->str()));
    return std::nullopt;
}

Status Runner::expectDump(const Line& l) {
    if (l.size() < 2) return malformed("expectdump takes the JSON of a whole dump");
    const Result<Json> want = jsonOf(l.after(0));
    if (!want) return want.failure();
    const Json got = app::dump(game_.world());
    // Only the keys the expectation names: a dump that has gained keys since still matches.
    if (const auto where = app::firstDifferenceIn(got, *want)) {
        // Either side may lack the path, for instance a key that is expected but not in the dump,
        // so both pointers are tested before use and print as "nothing".
        const Json* g = app::find(got, *where);
        const Json* w = app::find(*want, *where);
        return mismatch("the dump differs at " + (where->empty() ? "the top" : *where) + ": " +
                        (g ? cut(g->str()) : "nothing") + ", expected " +
                        (w ? cut(w->str()) : "nothing"));
    }
    return std::nullopt;
}

// Words 1 and 2 are the place, 3 to 5 the red, green and blue, each of which must fit a byte.
Status Runner::expectPixel(const Line& l) {
    if (Status s = need(l, 6)) return s;
    std::array<int, 2> xy{};
    if (Status s = toInts(l, 1, xy)) return s;
    const auto [x, y] = xy;
    if (!render::contains(render::kFieldRect, x, y))
        return malformed("not a pixel of the play field");
    std::array<uint8_t, 3> rgb{};
    for (size_t k = 0; k < rgb.size(); ++k) {
        const Result<uint8_t> channel = toByte(l[3 + k]);
        if (!channel) return channel.failure();
        rgb[k] = *channel;
    }
    const render::Rgb want{rgb[0], rgb[1], rgb[2]};
    const Result<render::Bitmap> field = frame();
    if (!field) return field.failure();
    // The whole block that one play-field pixel covers must have the colour. At scale 3, pixel 10
    // 4 is x 30 to 32 and y 12 to 14; the first real pixel that differs ends the check.
    for (int dy = 0; dy < scale_; ++dy)
        for (int dx = 0; dx < scale_; ++dx)
            if (const render::Rgb got = field->at(x * scale_ + dx, y * scale_ + dy); !(got == want))
                return mismatch("pixel " + l[1] + " " + l[2] + " is " + rgbText(got) +
                                ", expected " + rgbText(want));
    return std::nullopt;
}

Status Runner::click(const Line& l) {
    if (Status s = need(l, 2)) return s;
    // The name is resolved before live() is asked, so a misspelt control is reported even when the
    // click itself would not be passed on. The other input commands follow the same order.
    const auto at = centre(l[1]);
    if (!at) return at.failure();
    const auto [x, y] = *at;
    if (live()) game_.mouseDown(x, y, 1), game_.mouseUp(x, y, 1);
    return std::nullopt;
}

Status Runner::clickAt(const Line& l) {
    if (Status s = need(l, 3)) return s;
    std::array<int, 2> xy{};
    if (Status s = toInts(l, 1, xy)) return s;
    if (live()) game_.mouseDown(xy[0], xy[1], 1), game_.mouseUp(xy[0], xy[1], 1);
    return std::nullopt;
}

// Holds a button down on a control until `release`. Only one can be held this way at a time;
// pressat and releaseat neither look at this state nor change it.
Status Runner::press(const Line& l) {
    if (Status s = need(l, 3)) return s;
    const auto at = centre(l[1]);
    if (!at) return at.failure();
    const Result<int> b = buttonOf(l[2]);
    if (!b) return b.failure();
    if (held_) return malformed("a button is already held");
    // Recorded whether or not live() holds, so that the matching `release` is still accepted if
    // the game takes no more input. The point is kept because `release` names no control: the
    // button goes up where it went down, even if the control has moved since.
    held_ = true, heldX_ = at->first, heldY_ = at->second, heldButton_ = *b;
    if (live()) game_.mouseDown(heldX_, heldY_, heldButton_);
    return std::nullopt;
}

Status Runner::release(const Line& l) {
    if (Status s = need(l, 1)) return s;
    if (!held_) return malformed("no button is held");
    // Cleared before the live() test for the same reason: the pair is closed even when no input is
    // passed on.
    held_ = false;
    if (live()) game_.mouseUp(heldX_, heldY_, heldButton_);
    return std::nullopt;
}

Status Runner::pressOrReleaseAt(const Line& l) {
    if (Status s = need(l, 4)) return s;
    std::array<int, 2> xy{};
    if (Status s = toInts(l, 1, xy)) return s;
    const Result<int> b = buttonOf(l[3]);
    if (!b) return b.failure();
    // Asked only after the words are checked, so a bad line fails here too.
    if (!live()) return std::nullopt;
    if (l[0] == "pressat")
        game_.mouseDown(xy[0], xy[1], *b);
    else
        game_.mouseUp(xy[0], xy[1], *b);
    return std::nullopt;
}

Status Runner::moveTo(const Line& l) {
    if (Status s = need(l, 3)) return s;
    std::array<int, 2> xy{};
    if (Status s = toInts(l, 1, xy)) return s;
    if (live()) game_.mouseMove(xy[0], xy[1]);
    return std::nullopt;
}

Status Runner::wheel(const Line& l) {
    if (Status s = need(l, 4)) return s;
    std::array<int, 3> xyn{};
    if (Status s = toInts(l, 1, xyn)) return s;
    if (live()) game_.wheel(xyn[0], xyn[1], xyn[2]);
    return std::nullopt;
}

// Puts the text straight into an entry without going through key presses; `type` is the command
// that goes through the game's typing.
Status Runner::text(const Line& l) {
    if (l.size() < 2) return malformed("text takes a control name");
    const Result<Hit> hit = lookup(l[1]);
    if (!hit) return hit.failure();
    // The target must be tested first: for another target the index counts cars or panels, not
    // controls.
    if (hit->target != Target::control ||
        game_.world().controls[hit->index].kind != ui::Kind::entry)
        return malformed("not a text entry: " + l[1]);
    if (live()) {
        model::World& w = game_.world();
        ui::entrySetText(w.controls[hit->index], l.textAfter(1));
        // Copied from the control after entrySetText has run, not from the line, so the state
        // holds exactly what the entry ended up with.
        w.controlStates[hit->index].text = w.controls[hit->index].text;
    }
    return std::nullopt;
}

Status Runner::key(const Line& l) {
    if (Status s = need(l, 2)) return s;
    const Result<app::NamedKey> k = keyOf(l[1]);
    if (!k) return k.failure();
    // A full stroke, down and then up. The shift flag goes only with the press, as keyUp takes the
    // key alone.
    if (live()) game_.key(k->key, k->shift), game_.keyUp(k->key);
    return std::nullopt;
}

Status Runner::keyDownOrUp(const Line& l) {
    if (Status s = need(l, 2)) return s;
    const Result<app::NamedKey> k = keyOf(l[1]);
    if (!k) return k.failure();
    if (!live()) return std::nullopt;
    if (l[0] == "keydown")
        game_.key(k->key, k->shift);
    else
        game_.keyUp(k->key);
    return std::nullopt;
}

// Has no word count to check, as the text may hold any number of words.
Status Runner::type(const Line& l) {
    // The rest of the line after one blank, blanks included.
    if (live()) game_.typeText(l.textAfter(0));
    return std::nullopt;
}

Status Runner::ok(const Line& l) {
    if (Status s = need(l, 1)) return s;
    // The message box is asked for only while live() holds; otherwise the line passes without one.
    if (live() && !game_.pressMessageOk()) return malformed("no message box is showing");
    return std::nullopt;
}

Status Runner::close(const Line& l) {
    if (Status s = need(l, 1)) return s;
    if (live()) game_.closeWindow();
    return std::nullopt;
}

Status Runner::focusLost(const Line& l) {
    if (Status s = need(l, 1)) return s;
    if (live()) game_.focusLost();
    return std::nullopt;
}

Status Runner::sound(const Line& l) {
    if (l.size() != 2 && (l.size() != 3 || l[2] != "muted"))
        return malformed("sound takes a volume and, after it, muted or nothing");
    const Result<int> volume = toInt(l[1]);
    if (!volume) return volume.failure();
    if (*volume < 0 || *volume > services::kMaxVolume)
        return malformed("a volume is a whole number from 0 to 100: " + l[1]);
    // The check above lets a third word through only if it is `muted`, so the count of words is
    // enough to set the flag.
    if (live()) game_.setSoundLevel({*volume, l.size() == 3});
    return std::nullopt;
}

// Complaints about the file are printed and do not fail the line; only a bad file name or a wrong
// count of words does.
Status Runner::loadSettings(const Line& l) {
    if (Status s = need(l, 2)) return s;
    const Result<std::string> file = workingFile(l[1]);
    if (!file) return file.failure();
    // Read as the program reads settings.ini: nothing there gives the defaults quietly.
    const FileRead bytes = folder_.read(*file, kSettingsBytes);
    settings::Reading read;
    if (bytes.found == Found::file)
        read = settings::parse(bytes.bytes);
    else if (bytes.found == Found::notAFile)
        read.complaints.push_back(*file + " is not a file: the settings are not read");
    else if (bytes.found == Found::unreadable)
        read.complaints.push_back(*file + " could not be read: the settings are not read");
    for (const std::string& complaint : read.complaints)
        std::cout << "tovrin: " << complaint << "\n";
    // Kept for saveSettings, and replaced whole on each load: a missing file puts the defaults
    // back even after an earlier load of a real one.
    kept_ = read.settings;
    if (live()) game_.setSoundLevel(kept_.sound);
    return std::nullopt;
}

Status Runner::saveSettings(const Line& l) {
    if (Status s = need(l, 2)) return s;
    // Starts from what was last loaded so that the settings other than sound are written back
    // unchanged; the sound comes from the world because it may have been changed since.
    settings::Settings now = kept_;
    now.sound = game_.world().sound;
    const Result<std::string> file = workingFile(l[1]);
    if (!file) return file.failure();
    if (!folder_.write(*file, settings::format(now))) return malformed("cannot write " + *file);
    return std::nullopt;
}

// A JSON string becomes the file's bytes, so escapes such as \n can stand for what a single line
// cannot hold; null removes the file instead. The value is parsed in full before the folder is
// touched.
Status Runner::writeFile(const Line& l) {
    if (l.size() < 3) return malformed("writefile takes a file name and a value");
    const Result<std::string> name = workingFile(l[1]);
    if (!name) return name.failure();
    const std::string valueText = l.after(1);
    const Result<Json> value = jsonOf(valueText);
    if (!value) return value.failure();
    const auto* bytes = std::get_if<std::string>(&value->v);
    if (!bytes && !(*value == Json()))
        return malformed("writefile takes a JSON string or null: " + shown(valueText));
    if (!bytes) return folder_.remove(*name);
    if (!folder_.write(*name, *bytes)) return malformed("cannot write " + *name);
    return std::nullopt;
}

// What a recorded session found where its history file should be, when that was not a file
// it could read: the replay finds the same, and so goes the same way.
Status Runner::history(const Line& l) {
    if (l.size() != 2 || (l[1] != "notregular" && l[1] != "unreadable"))
        return malformed("history takes notregular or unreadable");
    // The name comes from svc_, not from the line, so that what is put in the folder stands where
    // the game's services expect the history.
    const Result<std::string> name = workingFile(svc_.history);
    if (!name) return name.failure();
    return l[1] == "notregular" ? folder_.makeNotAFile(*name) : folder_.makeUnreadable(*name);
}

// Adds the numbers to the end of the queue in the order given, so several `rand` lines build up
// one sequence.
Status Runner::rand(const Line& l) {
    for (size_t i = 1; i < l.size(); ++i) {
        const Result<double> r = toDouble(l[i]);
        if (!r) return r.failure();
        // Written as a negated "in range" so that a NaN, for which both comparisons are false, is
        // refused too. 0 is allowed and 1 is not.
        if (!(*r >= 0 && *r < 1)) return malformed("random draws lie in [0, 1): " + l[i]);
        svc_.queued.push_back(*r);
    }
    return std::nullopt;
}

Status Runner::seed(const Line& l) {
    if (Status s = need(l, 2)) return s;
    const Result<uint64_t> n = toSeed(l[1]);
    if (!n) return n.failure();
    svc_.seed(*n);
    return std::nullopt;
}

Status Runner::tickOrWait(const Line& l) {
    if (Status s = need(l, 2)) return s;
    const Result<int> n = toInt(l[1]);
    if (!n) return n.failure();
    if (*n < 0) return malformed("negative time: " + l[1]);
    // `tick` counts steps and `wait` milliseconds, with a started step counted whole: if a step
    // were 10 ms, `wait 25` would give ceil(2.5) = 3 steps.
    const long steps = l[0] == "tick" ? *n : static_cast<long>(std::ceil(*n / timers::kStepMs));
    if (steps > kMaxSteps)
        return malformed("more than " + std::to_string(kMaxSteps) + " steps: " + l[1]);
    // Compared by subtraction, so the sum is never formed before it is known to fit. With 99999990
    // steps used, 10 more pass and 11 are refused. stepsRun_ stays at or below kMaxSteps, so the
    // difference is never negative.
    if (steps > kMaxSteps - stepsRun_)
        return malformed("the script would run the clock more than " + std::to_string(kMaxSteps) +
                         " steps in all");
    // The whole count is charged before running, even if the game ends partway and the loop below
    // stops early.
    stepsRun_ += steps;
    for (long k = 0; k < steps && !game_.ended(); ++k)
        game_.step();
    return std::nullopt;
}

// Writes to the state directly, without asking live(), so fields can be set after input has
// stopped being passed on.
Status Runner::set(const Line& l) {
    if (l.size() < 3) return malformed("set takes a field and a value");
    return setField(game_.world().state, l[1], l[2]);
}

Status Runner::box(const Line& l) {
    if (l.size() < 2) return malformed("box takes a name");
    const Result<Hit> hit = lookup(l[1]);
    if (!hit) return hit.failure();
    // Not everything that lookup can name need have a box, so this is checked apart from the name.
    const auto ref = app::boxRefOf(*hit);
    if (!ref) return malformed("not a box: " + l[1]);
    model::World& w = game_.world();
    render::Box& b = model::boxOf(w, *ref);
    // May be null; setBoxProperty uses that to choose between the look and the box.
    model::Look* look = model::lookOf(w, *ref);
    for (size_t i = 2; i < l.size(); ++i) {
        // Split at the first '=', so `left=40` gives "left" and "40", and any later '=' stays in
        // the value.
        const size_t eq = l[i].find('=');
        if (eq == std::string::npos) return malformed("expected PROP=VALUE: " + l[i]);
        const std::string prop = l[i].substr(0, eq), value = l[i].substr(eq + 1);
        if (Status s = setBoxProperty(w, *hit, b, look, prop, value)) return s;
    }
    // Called once, after the last property: values written to a look or to panelStates have not
    // touched the box itself.
    app::showPlay(w);
    return std::nullopt;
}

} // namespace script
