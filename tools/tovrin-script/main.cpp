// tovrin-script: drives the real game logic headlessly from a script (see README.md).

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/dump.h"
#include "app/game.h"
#include "app/json.h"
#include "app/key_names.h"
#include "app/recorder.h"
#include "app/state_fields.h"
#include "assets/catalogue.h"
#include "model/layout.h"
#include "model/names.h"
#include "platform/png.h"
#include "platform/program_dir.h"
#include "services/recording.h"
#include "settings/settings.h"
#include "ui/atlas_file.h"
#include "ui/entry.h"

namespace {

using app::Hit;
using app::Json;
using app::Target;
using model::ControlId;

struct Failure {
    int code;
    std::string message;
};

[[noreturn]] void fail(std::string message, int code = 2) {
    throw Failure{code, std::move(message)};
}

int toInt(const std::string& s) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (p != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        fail("not a whole number: " + s);
    if (ec != std::errc() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        fail("out of range: " + s);
    return static_cast<int>(v);
}

// Text of the script in a message: a line may be of any length, a message is one short line.
std::string shown(const std::string& text) {
    constexpr size_t kShown = 80;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

double toDouble(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        fail("not a number: " + shown(s));
    return v;
}

uint8_t toByte(const std::string& s) {
    const int v = toInt(s);
    if (v < 0 || v > 255) fail("a colour channel is a whole number from 0 to 255: " + s);
    return static_cast<uint8_t>(v);
}

// The JSON value of `text`, or the line fails, telling what is wrong with it.
Json jsonOf(const std::string& text) {
    std::string why;
    auto value = app::parseJson(text, &why);
    if (!value) fail("not a JSON value (" + why + "): " + shown(text));
    return std::move(*value);
}

// Where the first `n` words end in `rest`, the line from its command word on; each word is
// sought after the one before, so a name that also occurs inside the command word is found in
// its own place.
size_t endOfWords(const std::string& rest, const std::vector<std::string>& words, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n; ++k)
        at = rest.find(words[k], at) + words[k].size();
    return at;
}

// No session runs the clock this long (over 18 days): a larger count is a mistake, refused
// rather than run for ever.
constexpr long kMaxSteps = 100'000'000;

bool toBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    fail("not true or false: " + s);
}

// "piccar(3)" -> ("piccar", 3); "cmdnewday" -> ("cmdnewday", -1).
std::pair<std::string, int> splitIndex(const std::string& name) {
    const size_t open = name.find('(');
    if (open == std::string::npos) return {name, -1};
    if (name.back() != ')') fail("malformed name: " + name);
    return {name.substr(0, open), toInt(name.substr(open + 1, name.size() - open - 2))};
}

Hit lookup(const std::string& name) {
    const auto [base, index] = splitIndex(name);
    if (base == "piccar" || base == "piccust") {
        if (index < 0 || index >= model::kCars) fail("no such box: " + name);
        return {base == "piccar" ? Target::car : Target::customer, index};
    }
    if (base == "imgdirect") {
        if (index != 0 && index != 1) fail("no such hot spot: " + name);
        return {Target::control,
                static_cast<int>(index == 0 ? ControlId::sidewaysArrow : ControlId::upArrow)};
    }
    if (index >= 0) fail("no such control: " + name);
    if (base == "picbus") return {Target::bus, 0};
    if (base == "picpolice") return {Target::police, 0};
    for (const model::PanelRow& p : model::kPanelRows)
        if (base == p.name) return {Target::panel, static_cast<int>(p.id)};
    for (const model::ControlRow& c : model::kControlRows)
        if (base == c.name && c.id != ControlId::sidewaysArrow && c.id != ControlId::upArrow)
            return {Target::control, static_cast<int>(c.id)};
    fail("no such control: " + name);
}

render::Box& boxOf(model::World& w, Hit hit, const std::string& name) {
    switch (hit.target) {
    case Target::car:
        return w.field.cars[hit.index];
    case Target::customer:
        return w.field.customers[hit.index];
    case Target::bus:
        return w.field.bus;
    case Target::police:
        return w.field.policeman;
    case Target::panel:
        return w.panels[hit.index];
    default:
        fail("not a box: " + name);
    }
}

void setField(model::GameState& s, const std::string& name, const std::string& value) {
    bool found = false;
    app::forEachField(s, [&](const char* n, auto& v) {
        if (name != n) return;
        found = true;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
            v = value;
        else if constexpr (std::is_same_v<T, bool>)
            v = toBool(value);
        else if constexpr (std::is_same_v<T, double>)
            v = toDouble(value);
        else if constexpr (std::is_integral_v<T>) {
            const double d = toDouble(value);
            if (d < std::numeric_limits<T>::min() || d > std::numeric_limits<T>::max())
                fail("out of range for " + name + ": " + value);
            v = static_cast<T>(d);
        } else if constexpr (std::is_enum_v<T>) {
            const auto e = model::fromName<T>(value);
            if (!e) fail("no such value for " + name + ": " + value);
            v = *e;
        } else {
            // custcar: twelve numbers separated by commas
            std::stringstream in(value);
            std::string item;
            size_t k = 0;
            while (std::getline(in, item, ',')) {
                if (k >= v.size()) fail("custcar takes 12 numbers");
                v[k++] = static_cast<int16_t>(toInt(item));
            }
            if (k != v.size()) fail("custcar takes 12 numbers");
        }
    });
    if (!found) fail("no such field: " + name);
}

// Cars are tagged with where they are headed, customers with where their own car is.
void setTag(model::World& w, Hit hit, const std::string& value) {
    if (hit.target == Target::car) {
        const auto h = model::fromName<model::Heading>(value);
        if (!h) fail("no such car tag: " + value);
        w.heading(hit.index) = *h;
    } else if (hit.target == Target::customer) {
        const auto p = model::fromName<model::CarPlace>(value);
        if (!p) fail("no such customer tag: " + value);
        w.ownCar(hit.index) = *p;
    } else {
        fail("only cars and customers have a tag");
    }
}

int buttonOf(const std::string& s) {
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "middle") return 4;
    fail("no such button: " + s);
}

app::NamedKey keyOf(const std::string& s) {
    const auto k = app::keyFromName(s);
    if (!k) fail("no such key: " + s);
    return *k;
}

uint64_t toSeed(const std::string& s) {
    uint64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        fail("a seed is a whole number from 0 to 18446744073709551615: " + s);
    return n;
}

// A file of the working folder: scripts name no other.
std::string workingFile(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        fail("not a file of the working folder: " + name);
    return name;
}

struct Runner {
    app::Game& game;
    services::RecordingServices& svc;
    assets::Catalogue& art;
    int scale; // shots draw the field this many times as large
    int screenW, screenH;
    bool held = false;
    int heldX = 0, heldY = 0, heldButton = 0;
    settings::Settings kept{}; // the settings last loaded, which saving keeps but for the sound

    std::pair<int, int> centre(const std::string& name) {
        const auto r = game.rectOf(lookup(name));
        if (!r) fail("no such control: " + name);
        return {r->x + r->w / 2, r->y + r->h / 2};
    }

    // The field drawn at the shots' scale, and where its top-left corner lies on the screen: in
    // the middle; on a smaller screen its edges are cut equally.
    render::Bitmap frame() {
        const render::Sprites* sprites = art.sprites(scale);
        if (!sprites) fail(art.error(scale), 1);
        render::Bitmap field;
        game.render(field, scale, *sprites);
        return field;
    }
    int fieldX() const { return (screenW - render::kFieldW * scale) / 2; }
    int fieldY() const { return (screenH - render::kFieldH * scale) / 2; }

    void shot(const std::string& file) {
        const render::Bitmap field = frame();
        const int w = field.width(), h = field.height();
        render::Bitmap screen(screenW, screenH, ui::kTeal);
        render::draw(screen, {fieldX(), fieldY(), w, h}, field, {0, 0, w, h}, render::Rop::copy);
        if (!platform::savePng(file, screen)) fail("cannot write " + file);
    }

    static std::string rgbText(render::Rgb c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }

    void expectShot(const std::string& file, render::Rect r) {
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > render::kFieldW ||
            r.y + r.h > render::kFieldH)
            fail("not a rectangle of the play field");
        const auto earlier = platform::loadPicture(file);
        if (!earlier) fail("cannot read " + file);
        if (earlier->width() != screenW || earlier->height() != screenH)
            fail(file + " was not taken at this screen size");
        if (fieldX() + r.x * scale < 0 || fieldY() + r.y * scale < 0 ||
            fieldX() + (r.x + r.w) * scale > screenW || fieldY() + (r.y + r.h) * scale > screenH)
            fail("that rectangle is cut off the screen");
        const render::Bitmap field = frame();
        int differ = 0;
        std::string first;
        // Real pixels of the rectangle at the shots' scale, named by their play-field pixel.
        for (int y = r.y * scale; y < (r.y + r.h) * scale; ++y)
            for (int x = r.x * scale; x < (r.x + r.w) * scale; ++x) {
                const render::Rgb now = field.at(x, y);
                const render::Rgb then = earlier->at(x + fieldX(), y + fieldY());
                if (now == then) continue;
                if (differ++ == 0)
                    first = "pixel " + std::to_string(x / scale) + " " + std::to_string(y / scale) +
                            " is " + rgbText(now) + ", was " + rgbText(then);
            }
        if (differ > 0)
            fail(std::to_string(differ) + " pixels differ from " + file + ", first " + first, 1);
    }

    void run(const std::vector<std::string>& words, const std::string& rest) {
        const std::string& cmd = words[0];
        const auto need = [&](size_t n) {
            if (words.size() != n) fail("wrong number of arguments for " + cmd);
        };
        const bool live = !game.ended();
        if (cmd == "dump") {
            need(1);
            std::cout << app::dump(game.world()).str() << "\n";
        } else if (cmd == "shot") {
            need(2);
            shot(words[1]);
        } else if (cmd == "expect") {
            if (words.size() < 3) fail("expect takes a path and a value");
            const Json want = jsonOf(rest.substr(endOfWords(rest, words, 2)));
            const Json d = app::dump(game.world());
            const Json* got = d.find(words[1]);
            if (!got) fail("no such path: " + shown(words[1]));
            if (!(*got == want))
                fail(words[1] + " is " + got->str() + ", expected " + want.str(), 1);
        } else if (cmd == "expectshot") {
            need(6);
            expectShot(words[1],
                       {toInt(words[2]), toInt(words[3]), toInt(words[4]), toInt(words[5])});
        } else if (cmd == "expectfile") {
            if (words.size() < 3) fail("expectfile takes a file name and a value");
            const Json want = jsonOf(rest.substr(endOfWords(rest, words, 2)));
            const Json got = app::fileValue(words[1]);
            if (!(got == want))
                fail(words[1] + " holds " + got.str() + ", expected " + want.str(), 1);
        } else if (cmd == "click") {
            need(2);
            const auto [x, y] = centre(words[1]);
            if (live) game.mouseDown(x, y, 1), game.mouseUp(x, y, 1);
        } else if (cmd == "clickat") {
            need(3);
            const int x = toInt(words[1]), y = toInt(words[2]);
            if (live) game.mouseDown(x, y, 1), game.mouseUp(x, y, 1);
        } else if (cmd == "press") {
            need(3);
            const auto [x, y] = centre(words[1]);
            const int b = buttonOf(words[2]);
            if (held) fail("a button is already held");
            held = true, heldX = x, heldY = y, heldButton = b;
            if (live) game.mouseDown(x, y, b);
        } else if (cmd == "release") {
            need(1);
            if (!held) fail("no button is held");
            held = false;
            if (live) game.mouseUp(heldX, heldY, heldButton);
        } else if (cmd == "text") {
            if (words.size() < 2) fail("text takes a control name");
            const Hit hit = lookup(words[1]);
            if (hit.target != Target::control ||
                game.world().controls[hit.index].kind != ui::Kind::entry)
                fail("not a text entry: " + words[1]);
            const size_t at = endOfWords(rest, words, 2);
            const std::string value = at < rest.size() ? rest.substr(at + 1) : "";
            if (live) ui::entrySetText(game.world().controls[hit.index], value);
        } else if (cmd == "expectdump") {
            if (words.size() < 2) fail("expectdump takes the JSON of a whole dump");
            const Json want = jsonOf(rest.substr(cmd.size()));
            const Json got = app::dump(game.world());
            if (const auto where = app::firstDifference(got, want)) {
                const Json* g = got.find(*where);
                const Json* w = want.find(*where);
                fail("the dump differs at " + (where->empty() ? "the top" : *where) + ": " +
                         (g ? g->str() : "nothing") + ", expected " + (w ? w->str() : "nothing"),
                     1);
            }
        } else if (cmd == "writefile") {
            if (words.size() < 3) fail("writefile takes a file name and a value");
            const std::string name = workingFile(words[1]);
            const std::string valueText = rest.substr(endOfWords(rest, words, 2));
            const Json value = jsonOf(valueText);
            const auto* bytes = std::get_if<std::string>(&value.v);
            if (!bytes && !(value == Json()))
                fail("writefile takes a JSON string or null: " + shown(valueText));
            if (!bytes) {
                std::remove(name.c_str());
            } else {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                if (!(out << *bytes) || !out.flush()) fail("cannot write " + name);
            }
        } else if (cmd == "pressat" || cmd == "releaseat") {
            need(4);
            const int x = toInt(words[1]), y = toInt(words[2]), b = buttonOf(words[3]);
            if (live && cmd == "pressat") game.mouseDown(x, y, b);
            if (live && cmd == "releaseat") game.mouseUp(x, y, b);
        } else if (cmd == "moveto") {
            need(3);
            const int x = toInt(words[1]), y = toInt(words[2]);
            if (live) game.mouseMove(x, y);
        } else if (cmd == "wheel") {
            need(4);
            const int x = toInt(words[1]), y = toInt(words[2]), notches = toInt(words[3]);
            if (live) game.wheel(x, y, notches);
        } else if (cmd == "key") {
            need(2);
            const app::NamedKey k = keyOf(words[1]);
            if (live) game.key(k.key, k.shift), game.keyUp(k.key);
        } else if (cmd == "keydown" || cmd == "keyup") {
            need(2);
            const app::NamedKey k = keyOf(words[1]);
            if (live && cmd == "keydown") game.key(k.key, k.shift);
            if (live && cmd == "keyup") game.keyUp(k.key);
        } else if (cmd == "type") {
            // The rest of the line after one blank, blanks included.
            const std::string text = rest.size() > cmd.size() ? rest.substr(cmd.size() + 1) : "";
            if (live) game.typeText(text);
        } else if (cmd == "ok") {
            need(1);
            if (live && !game.pressMessageOk()) fail("no message box is showing");
        } else if (cmd == "close") {
            need(1);
            if (live) game.closeWindow();
        } else if (cmd == "rand") {
            for (size_t i = 1; i < words.size(); ++i) {
                const double r = toDouble(words[i]);
                if (!(r >= 0 && r < 1)) fail("random draws lie in [0, 1): " + words[i]);
                svc.queued.push_back(r);
            }
        } else if (cmd == "seed") {
            need(2);
            svc.seed(toSeed(words[1]));
        } else if (cmd == "tick" || cmd == "wait") {
            need(2);
            const int n = toInt(words[1]);
            if (n < 0) fail("negative time: " + words[1]);
            const long steps =
                cmd == "tick" ? n : static_cast<long>(std::ceil(n / timers::kStepMs));
            if (steps > kMaxSteps)
                fail("more than " + std::to_string(kMaxSteps) + " steps: " + words[1]);
            for (long k = 0; k < steps && !game.ended(); ++k)
                game.step();
        } else if (cmd == "set") {
            if (words.size() < 3) fail("set takes a field and a value");
            setField(game.world().state, words[1], words[2]);
        } else if (cmd == "box") {
            if (words.size() < 2) fail("box takes a name");
            const Hit hit = lookup(words[1]);
            render::Box& b = boxOf(game.world(), hit, words[1]);
            for (size_t i = 2; i < words.size(); ++i) {
                const size_t eq = words[i].find('=');
                if (eq == std::string::npos) fail("expected PROP=VALUE: " + words[i]);
                const std::string prop = words[i].substr(0, eq), value = words[i].substr(eq + 1);
                if (prop == "left")
                    b.left = toInt(value);
                else if (prop == "top")
                    b.top = toInt(value);
                else if (prop == "width")
                    render::resizeBox(b, toInt(value), b.height);
                else if (prop == "visible")
                    b.visible = toBool(value);
                else if (prop == "enabled")
                    b.enabled = toBool(value);
                else if (prop == "tag")
                    setTag(game.world(), hit, value);
                else
                    fail("no such box property: " + prop);
            }
        } else if (cmd == "expectpixel") {
            need(6);
            const int x = toInt(words[1]), y = toInt(words[2]);
            if (!render::contains(render::kFieldRect, x, y)) fail("not a pixel of the play field");
            const render::Rgb want{toByte(words[3]), toByte(words[4]), toByte(words[5])};
            const render::Bitmap field = frame();
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (const render::Rgb got = field.at(x * scale + dx, y * scale + dy);
                        !(got == want))
                        fail("pixel " + words[1] + " " + words[2] + " is " + rgbText(got) +
                                 ", expected " + rgbText(want),
                             1);
        } else if (cmd == "focuslost") {
            need(1);
            if (live) game.focusLost();
        } else if (cmd == "sound") {
            if (words.size() != 2 && (words.size() != 3 || words[2] != "muted"))
                fail("sound takes a volume and, after it, muted or nothing");
            const int volume = toInt(words[1]);
            if (volume < 0 || volume > services::kMaxVolume)
                fail("a volume is a whole number from 0 to 100: " + words[1]);
            if (live) game.setSoundLevel({volume, words.size() == 3});
        } else if (cmd == "loadsettings") {
            need(2);
            const settings::Reading read = settings::load(workingFile(words[1]));
            for (const std::string& complaint : read.complaints)
                std::cout << "tovrin: " << complaint << "\n";
            kept = read.settings;
            if (live) game.setSoundLevel(kept.sound);
        } else if (cmd == "savesettings") {
            need(2);
            settings::Settings now = kept;
            now.sound = game.world().sound;
            if (!settings::save(workingFile(words[1]), now)) fail("cannot write " + words[1]);
        } else {
            fail("unknown command: " + cmd);
        }
    }
};

bool parseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Runs the script read from `in` on the runner's game, in the current folder; its exit status.
int runScript(std::istream& in, Runner& runner) {
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ws(line);
        std::vector<std::string> words;
        for (std::string word; ws >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;
        // The rest of the line after the command word, for commands that take free text.
        const size_t start = line.find(words[0]);
        const std::string rest = line.substr(start);
        try {
            runner.run(words, rest);
        } catch (const Failure& f) {
            std::cout.flush();
            // A malformed line is told in one short line, however long the line was.
            const std::string message = f.code == 2 && f.message.size() > 300
                                            ? f.message.substr(0, 300) + "..."
                                            : f.message;
            std::cerr << "line " << lineNo << ": " << message << "\n";
            return f.code;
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
    Runner runner{game, services, setup.art, setup.scale, setup.screenW, setup.screenH};
    return runScript(in, runner);
}

// A script run by --each that has not ended after this long stops the whole run: it hangs.
constexpr unsigned kEachSeconds = 10;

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
        const auto began = std::chrono::steady_clock::now();
        int status = 2;
        if (::chdir(paths[k].parent_path().c_str()) == 0 && sendTo(STDOUT_FILENO, name + ".out") &&
            sendTo(STDERR_FILENO, name + ".err")) {
            std::ifstream in(name);
            ::alarm(kEachSeconds);
            if (in)
                status = runFresh(in, setup);
            else
                std::cerr << "tovrin-script: cannot read " << files[k] << "\n";
            ::alarm(0);
        }
        std::cout.flush();
        std::fflush(nullptr);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, " (%.2f s)", took.count());
        std::cout << files[k] << ": exit " << status << seconds << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: tovrin-script [--screen WxH] [--scale K] [FILE]\n"
        "       tovrin-script [--screen WxH] [--scale K] --each FILE...\n";
    int screenW = 0, screenH = 0, scale = 1;
    bool each = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screen" && i + 1 < argc) {
            if (!parseScreen(argv[++i], screenW, screenH)) {
                std::cerr << "tovrin-script: --screen takes WIDTHxHEIGHT\n";
                return 2;
            }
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

    const auto dir = assets::findAssetDir(platform::programDir(argv[0]));
    if (!dir) {
        std::cerr << "tovrin-script: the assets folder is missing beside the program\n";
        return 1;
    }
    assets::Catalogue art(*dir, platform::loadPicture);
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
    if (each) return runEach(files, setup);
    return runFresh(files.empty() ? std::cin : fin, setup);
}
