#include "app/recorder.h"

#include "app/dump.h"
#include "app/json.h"
#include "app/key_names.h"
#include "files/history_file.h"
#include "lot/steering.h"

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

} // namespace

std::string soundLine(services::SoundLevel level) {
    return "sound " + std::to_string(level.volume) + (level.muted ? " muted" : "");
}

Json fileValue(const std::string& path, std::size_t limit) {
    const auto bytes = files::readRegularFile(path, limit);
    return bytes ? Json(*bytes) : Json();
}

Recorder::Recorder(Game& game, std::ostream* out) : game_(game), out_(out) {}

void Recorder::write(const std::string& line) {
    if (!out_) return;
    if (pendingSteps_ > 0) *out_ << "tick " << pendingSteps_ << "\n";
    pendingSteps_ = 0;
    *out_ << line << "\n";
    out_->flush();
}

void Recorder::begin(uint64_t seed, const std::string& historyPath) {
    write("# A session of tovrin, recorded with --record: tovrin-script replays it.");
    write("seed " + std::to_string(seed));
    // The history file as the game reads it: a pipe, a device or a huge file in its place can
    // never hold the session up, and a replay given these bytes reads the same lines.
    write("writefile bal.tvn " + fileValue(historyPath, files::kHistoryBytes).str());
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
}

void Recorder::end(const std::string& historyPath) {
    write("expectfile bal.tvn " + fileValue(historyPath, files::kHistoryBytes).str());
    write("expectdump " + dump(game_.world()).str());
}

} // namespace app
