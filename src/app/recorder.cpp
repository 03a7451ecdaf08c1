#include "app/recorder.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <span>
#include <variant>

#include "app/dump.h"
#include "app/json.h"
#include "app/key_names.h"
#include "files/history_file.h"
#include "lot/steering.h"
#include "services/services.h"
#include "storage/posix_storage.h"

namespace app {

namespace {

std::string buttonName(int button) {
    switch (button) {
    case lot::kLeftButton:
        return "left";
    case lot::kRightButton:
        return "right";
    case lot::kMiddleButton:
        return "middle";
    default:
        return std::to_string(button);
    }
}

std::string at(int x, int y) {
    return " " + std::to_string(x) + " " + std::to_string(y);
}

// What the entry would keep of typed text: the first line without control characters. A
// script line can hold no line break, and the entry drops the same characters itself.
std::string typedLine(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') break;
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x20 && u != 0x7F) out += ch;
    }
    return out;
}

#ifndef TOVRIN_VERSION
#error "TOVRIN_VERSION must be defined by the build, from the project version"
#endif

std::string hexOf(uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

template <typename T> std::optional<T> numberOf(const std::string& s, int base = 10) {
    T v{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

RecordingMismatch malformed(const std::string& why) {
    return {2, why};
}

// What each form of recording hashes: the dotted paths of the dump it covers, "*" standing for
// every element of an array. A form's list never changes: a key the dump gains later is hashed
// only by a new form that names it, so every recording written before keeps its hashes. Form 3
// changed the lines a recording may hold, not what it hashes.
// clang-format off
constexpr const char* kPathsSince2[] = {
    "step", "state.curcar", "state.prevcar", "state.drivedir", "state.stepx", "state.stepy",
    "state.nextx", "state.nexty", "state.lastx", "state.lasty", "state.laneinuse", "state.stopped",
    "state.bumped", "state.carbump", "state.departscalex", "state.departscaley",
    "state.departshift", "state.trafx", "state.trafy", "state.trafscalex", "state.trafscaley",
    "state.trafpic", "state.trafbump", "state.bumpcar1", "state.bumpcar2", "state.bumpcount",
    "state.curcust", "state.custcar", "state.delivstate", "state.delivtick", "state.incar",
    "state.wrongcar", "state.waitsecs", "state.waitmins", "state.posesheet", "state.poselimit",
    "state.posecount", "state.phase", "state.misctick", "state.eventname", "state.begbal",
    "state.premium", "state.coverage", "state.parkincome", "state.collisioncost",
    "state.ticketcost", "state.busfarecost", "state.complaintcost", "state.endbal", "state.busday",
    "state.locations", "state.newbusiness", "state.dealt", "state.dayopen", "state.dayend",
    "state.fileno", "state.histline1", "state.histline2", "state.histline3", "state.histline4",
    "piccar.*.left", "piccar.*.top", "piccar.*.width", "piccar.*.height", "piccar.*.tag",
    "piccar.*.visible", "piccar.*.enabled", "piccar.*.framed", "piccust.*.left", "piccust.*.top",
    "piccust.*.tag", "piccust.*.visible", "piccust.*.enabled", "picbus.left", "picbus.top",
    "picbus.visible", "picpolice.visible", "visible.picbestviewed", "visible.picholdbankrupt",
    "visible.picholdnewlocat", "visible.picholdcoverage", "visible.picholdstrtquit",
    "visible.picrules", "visible.txtcoverage", "text.lblbestviewed", "text.lblbankrupt",
    "text.lblsorry", "text.lbllocationwhy", "text.lblcongratulations", "text.lblcongratlocat",
    "text.txtcoverage", "text.lblavailcoverage", "text.lblavailfunds", "text.lblentercoverage",
    "text.lblholdstrtquit", "text.lblstats", "text.lblbeginbal", "text.lblcoverage",
    "text.lblparking", "text.lbluninscollis", "text.lbltickets", "text.lblbusfare",
    "text.lblcomplaints", "text.lblendbal", "text.lblltitllocations", "text.lbllocations",
    "text.lbldays", "text.lblbusday", "text.lblduration", "timers.tmrdrive.enabled",
    "timers.tmrdrive.interval", "timers.tmrtrafk.enabled", "timers.tmrtrafk.interval",
    "timers.tmrresume.enabled", "timers.tmrresume.interval", "timers.tmrdeliver.enabled",
    "timers.tmrdeliver.interval", "timers.tmrduration.enabled", "timers.tmrduration.interval",
    "timers.tmrposes.enabled", "timers.tmrposes.interval", "timers.tmrmisc.enabled",
    "timers.tmrmisc.interval", "imgdirect.*.enabled", "pending", "ended", "paused",
    "history.shown", "history.days",
};
// clang-format on
struct HashedForm {
    int form;
    std::span<const char* const> paths;
};
constexpr HashedForm kHashedForms[] = {{2, kPathsSince2}, {3, kPathsSince2}};

// The shape the paths make: null for a value hashed whole, an object for the keys hashed of
// one, an array of one element for the shape of every element; keys in the order first named.
Json shapeOf(std::span<const char* const> paths) {
    Json shape = Json::object();
    for (const std::string path : paths) {
        Json* at = &shape;
        for (size_t from = 0; from <= path.size();) {
            const size_t dot = std::min(path.find('.', from), path.size());
            const std::string part = path.substr(from, dot - from);
            const bool last = dot == path.size();
            if (part == "*") {
                auto& items = std::get<Json::Array>(at->v);
                if (items.empty()) items.push_back(last ? Json() : Json::object());
                at = &items.front();
            } else {
                auto& members = std::get<Json::Object>(at->v);
                const auto found = std::find_if(members.begin(), members.end(),
                                                [&](const auto& m) { return m.first == part; });
                const bool each = !last && path.compare(dot + 1, 1, "*") == 0;
                at = found != members.end() ? &found->second
                                            : &at->add(part, last   ? Json()
                                                             : each ? Json::array()
                                                                    : Json::object());
            }
            from = dot + 1;
        }
    }
    return shape;
}

// `v` cut down to `shape`.
Json project(const Json& v, const Json& shape) {
    const auto* keys = std::get_if<Json::Object>(&shape.v);
    const auto* members = std::get_if<Json::Object>(&v.v);
    if (keys && members) {
        Json out = Json::object();
        for (const auto& [key, inner] : *keys)
            for (const auto& [name, value] : *members)
                if (name == key) out.add(key, project(value, inner));
        return out;
    }
    const auto* each = std::get_if<Json::Array>(&shape.v);
    const auto* items = std::get_if<Json::Array>(&v.v);
    if (each && items && each->size() == 1) {
        Json out = Json::array();
        for (const Json& item : *items)
            out.push(project(item, each->front()));
        return out;
    }
    return v;
}

} // namespace

Json hashedPart(const Json& dumped, int form) {
    // A script without a form line (1) that checks a hash is held to the oldest shape, a form
    // newer than any row to the newest.
    const HashedForm* row = &kHashedForms[0];
    for (const HashedForm& f : kHashedForms)
        if (f.form <= form) row = &f;
    static const Json kShapes[] = {shapeOf(kHashedForms[0].paths), shapeOf(kHashedForms[1].paths)};
    static_assert(std::size(kShapes) == std::size(kHashedForms));
    return project(dumped, kShapes[row - kHashedForms]);
}

uint64_t stateHash(const model::World& w, int form) {
    const Json course = hashedPart(dump(w), form);
    uint64_t h = 0xcbf29ce484222325u;
    for (const char ch : course.str()) {
        h ^= static_cast<unsigned char>(ch);
        h *= 0x100000001b3u;
    }
    return h;
}

bool isRecordingCommand(const std::string& command) {
    return command == "recording" || command == "expecthash";
}

std::optional<RecordingMismatch> checkRecordingLine(const std::vector<std::string>& words,
                                                    const model::World& w, int& form) {
    if (words.empty()) return malformed("an empty line");
    if (words[0] == "recording") {
        const auto format =
            words.size() == 4 && words[2] == "game" ? numberOf<int>(words[1]) : std::nullopt;
        if (!format || *format < 1) return malformed("recording takes FORMAT game VERSION");
        if (*format > kRecordingFormat)
            return RecordingMismatch{2, "a recording of form " + words[1] + " (tovrin " + words[3] +
                                            "), newer than this program reads (" +
                                            std::to_string(kRecordingFormat) +
                                            "): replay it with the tovrin that made it"};
        form = *format;
        return std::nullopt;
    }
    const auto step = words.size() == 3 ? numberOf<int64_t>(words[1]) : std::nullopt;
    const auto hash = words.size() == 3 && words[2].size() == 16 ? numberOf<uint64_t>(words[2], 16)
                                                                 : std::nullopt;
    if (!step || !hash) return malformed("expecthash takes a step and 16 hex digits");
    const int64_t now = w.timers.now();
    if (now != *step)
        return RecordingMismatch{1, "recording diverges at step " + words[1] +
                                        ": the replay's clock is at step " + std::to_string(now)};
    if (const uint64_t got = stateHash(w, form); got != *hash)
        return RecordingMismatch{1, "recording diverges at step " + words[1] +
                                        ": the state's hash is " + hexOf(got) + ", recorded " +
                                        words[2]};
    return std::nullopt;
}

std::string soundLine(services::SoundLevel level) {
    return "sound " + std::to_string(level.volume) + (level.muted ? " muted" : "");
}

Json fileValue(storage::Storage& files, std::string_view name, std::size_t limit) {
    // A file longer than the limit gives the limit's worth, as the game reads it.
    const storage::Read r = files.read(name, limit);
    const bool read = r.status == storage::Status::ok || r.status == storage::Status::tooBig;
    return read ? Json(r.bytes) : Json();
}

Json fileValue(const std::string& path, std::size_t limit) {
    storage::PosixStorage files("");
    return fileValue(files, path, limit);
}

Recorder::Recorder(Game& game, std::ostream* out) : game_(game), out_(out) {}

Json Recorder::historyValue() {
    return fileValue(game_.world().services.storage(), files::kHistoryName, files::kHistoryBytes);
}

std::vector<std::string> Recorder::historyLines() {
    // Through the game's own storage: the data folder's file, or the page's stored value.
    const storage::Read r =
        game_.world().services.storage().read(files::kHistoryName, files::kHistoryBytes);
    const bool read = r.status == storage::Status::ok || r.status == storage::Status::tooBig;
    std::vector<std::string> lines{"writefile bal.tvn " + (read ? Json(r.bytes) : Json()).str()};
    // Nothing the game could read: a replay must find what stood in its place, not a file.
    if (r.status == storage::Status::notRegular) lines.push_back("history notregular");
    if (r.status == storage::Status::unreadable) lines.push_back("history unreadable");
    return lines;
}

void Recorder::write(const std::string& line) {
    if (!out_) return;
    if (pendingSteps_ > 0) *out_ << "tick " << pendingSteps_ << "\n";
    pendingSteps_ = 0;
    *out_ << line << "\n";
    out_->flush();
    // The stream stays failed from here on: nothing more is written.
    if (!*out_) writeFailed_ = true;
}

void Recorder::begin(uint64_t seed) {
    write("recording " + std::to_string(kRecordingFormat) + " game " TOVRIN_VERSION);
    write("# A session of tovrin, recorded with --record: tovrin-script replays it.");
    write("seed " + std::to_string(seed));
    // The history file as the game reads it: a pipe, a device or a huge file in its place can
    // never hold the session up, and a replay given these bytes, or the same kind of thing that
    // is not a file, goes the same way.
    for (const std::string& line : historyLines())
        write(line);
    if (game_.world().sound != services::SoundLevel{}) write(soundLine(game_.world().sound));
}

void Recorder::mouseDown(int x, int y, int button) {
    write("pressat" + at(x, y) + " " + buttonName(button));
    game_.mouseDown(x, y, button);
}

void Recorder::mouseUp(int x, int y, int button) {
    write("releaseat" + at(x, y) + " " + buttonName(button));
    game_.mouseUp(x, y, button);
}

void Recorder::mouseMove(int x, int y) {
    write("moveto" + at(x, y));
    game_.mouseMove(x, y);
}

void Recorder::wheel(int x, int y, int notches) {
    write("wheel" + at(x, y) + " " + std::to_string(notches));
    game_.wheel(x, y, notches);
}

void Recorder::key(ui::Key k, bool shift) {
    write("keydown " + keyName(k, shift));
    game_.key(k, shift);
}

void Recorder::keyUp(ui::Key k) {
    write("keyup " + keyName(k, false));
    game_.keyUp(k);
}

void Recorder::typeText(const std::string& text) {
    const std::string line = typedLine(text);
    write(line.empty() ? "type" : "type " + line);
    game_.typeText(line);
}

void Recorder::closeWindow() {
    write("close");
    game_.closeWindow();
}

void Recorder::focusLost() {
    write("focuslost");
    game_.focusLost();
}

void Recorder::step() {
    ++pendingSteps_;
    game_.step();
    // The clock stands still while paused, so each of its checkpoints is passed once.
    const int64_t now = game_.world().timers.now();
    if (now % kHashEvery == 0 && now != hashedAt_) {
        hashedAt_ = now;
        write("expecthash " + std::to_string(now) + " " + hexOf(stateHash(game_.world())));
    }
}

void Recorder::end() {
    write("expectfile bal.tvn " + historyValue().str());
    write("expectdump " + dump(game_.world()).str());
}

} // namespace app
