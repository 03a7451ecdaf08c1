#include "app/recorder.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "app/dump.h"
#include "app/json.h"
#include "app/key_names.h"
#include "files/history_lines.h"
#include "lot/steering.h"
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

} // namespace

uint64_t stateHash(const model::World& w) {
    // Keys of the dump only: one that gains a key for some other use leaves old hashes true.
    static constexpr const char* kCourse[] = {
        "step", "state",  "piccar",    "piccust", "picbus", "picpolice", "visible",
        "text", "timers", "imgdirect", "pending", "ended",  "paused",    "history"};
    const Json all = dump(w);
    Json course = Json::object();
    for (const char* key : kCourse)
        if (const Json* v = all.find(key)) course.add(key, *v);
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
                                                    const model::World& w) {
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
    if (const uint64_t got = stateHash(w); got != *hash)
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

Json Recorder::historyValue(const std::string& path) {
    return history_ ? fileValue(*history_, path, files::kHistoryBytes)
                    : fileValue(path, files::kHistoryBytes);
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

void Recorder::begin(uint64_t seed, const std::string& historyPath) {
    write("recording " + std::to_string(kRecordingFormat) + " game " TOVRIN_VERSION);
    write("# A session of tovrin, recorded with --record: tovrin-script replays it.");
    write("seed " + std::to_string(seed));
    // The history file as the game reads it: a pipe, a device or a huge file in its place can
    // never hold the session up, and a replay given these bytes reads the same lines.
    write("writefile bal.tvn " + historyValue(historyPath).str());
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

void Recorder::end(const std::string& historyPath) {
    write("expectfile bal.tvn " + historyValue(historyPath).str());
    write("expectdump " + dump(game_.world()).str());
}

} // namespace app
