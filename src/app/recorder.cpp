#include "app/recorder.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <iterator>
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

// What each form of recording hashes: the shape of the part of the dump it covers, as JSON
// with null for a value hashed whole, an object for the keys hashed of one, and an array of one
// element for the shape of every element. A form's shape never changes: a key the dump gains
// later is hashed only by a new form that names it, so every recording written before keeps
// its hashes. Form 3 changed the lines a recording may hold, not what it hashes.
struct HashedForm {
    int form;
    const char* shape;
};
constexpr const char* kShapeSince2 =
    R"({"step":null,"state":{"curcar":null,"prevcar":null,"drivedir":null,"stepx":null,)"
    R"("stepy":null,"nextx":null,"nexty":null,"lastx":null,"lasty":null,"laneinuse":null,)"
    R"("stopped":null,"bumped":null,"carbump":null,"departscalex":null,"departscaley":null,)"
    R"("departshift":null,"trafx":null,"trafy":null,"trafscalex":null,"trafscaley":null,)"
    R"("trafpic":null,"trafbump":null,"bumpcar1":null,"bumpcar2":null,"bumpcount":null,)"
    R"("curcust":null,"custcar":null,"delivstate":null,"delivtick":null,"incar":null,)"
    R"("wrongcar":null,"waitsecs":null,"waitmins":null,"posesheet":null,"poselimit":null,)"
    R"("posecount":null,"phase":null,"misctick":null,"eventname":null,"begbal":null,)"
    R"("premium":null,"coverage":null,"parkincome":null,"collisioncost":null,"ticketcost":null,)"
    R"("busfarecost":null,"complaintcost":null,"endbal":null,"busday":null,"locations":null,)"
    R"("newbusiness":null,"dealt":null,"dayopen":null,"dayend":null,"fileno":null,)"
    R"("histline1":null,"histline2":null,"histline3":null,"histline4":null},)"
    R"("piccar":[{"left":null,"top":null,"width":null,"height":null,"tag":null,"visible":null,)"
    R"("enabled":null,"framed":null}],"piccust":[{"left":null,"top":null,"tag":null,)"
    R"("visible":null,"enabled":null}],"picbus":{"left":null,"top":null,"visible":null},)"
    R"("picpolice":{"visible":null},"visible":{"picbestviewed":null,"picholdbankrupt":null,)"
    R"("picholdnewlocat":null,"picholdcoverage":null,"picholdstrtquit":null,"picrules":null,)"
    R"("txtcoverage":null},"text":{"lblbestviewed":null,"lblbankrupt":null,"lblsorry":null,)"
    R"("lbllocationwhy":null,"lblcongratulations":null,"lblcongratlocat":null,)"
    R"("txtcoverage":null,"lblavailcoverage":null,"lblavailfunds":null,"lblentercoverage":null,)"
    R"("lblholdstrtquit":null,"lblstats":null,"lblbeginbal":null,"lblcoverage":null,)"
    R"("lblparking":null,"lbluninscollis":null,"lbltickets":null,"lblbusfare":null,)"
    R"("lblcomplaints":null,"lblendbal":null,"lblltitllocations":null,"lbllocations":null,)"
    R"("lbldays":null,"lblbusday":null,"lblduration":null},)"
    R"("timers":{"tmrdrive":{"enabled":null,"interval":null},"tmrtrafk":{"enabled":null,)"
    R"("interval":null},"tmrresume":{"enabled":null,"interval":null},)"
    R"("tmrdeliver":{"enabled":null,"interval":null},"tmrduration":{"enabled":null,)"
    R"("interval":null},"tmrposes":{"enabled":null,"interval":null},"tmrmisc":{"enabled":null,)"
    R"("interval":null}},"imgdirect":[{"enabled":null}],"pending":null,"ended":null,)"
    R"("paused":null,"history":{"shown":null,"days":null}})";
constexpr HashedForm kHashedForms[] = {{2, kShapeSince2}, {3, kShapeSince2}};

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
    static const Json kShapes[] = {*parseJson(kHashedForms[0].shape),
                                   *parseJson(kHashedForms[1].shape)};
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
