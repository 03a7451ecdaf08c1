/*
 * Answers random draws and history-file requests from public fields that may change between calls.
 * The history calls go through current(), which first brings the storage and file name up to date,
 * then leaves the work to files::History.
 */
#include "services/recording.h"

#include "files/history_file.h"

namespace services {

namespace {

// "saves/bal.tvn" gives "saves" and "bal.tvn" gives ""; "/bal.tvn" keeps its slash, or it would
// look like a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

double RecordingServices::random() {
    if (!queued.empty()) {
        const double r = queued.front();
        queued.pop_front();
        return r;
    }
    // Queued draws leave source_ untouched, so its sequence doesn't shift however many were
    // queued.
    return source_.draw();
}

files::History& RecordingServices::current() {
    // Set on every call, as keptFiles may have changed since the last.
    history_.files = &storage();
    if (!moved_) {
        const std::size_t slash = history.rfind('/');
        history_.name = keptFiles                    ? std::string(files::kHistoryName)
                        : slash == std::string::npos ? history
                                                     : history.substr(slash + 1);
    }
    return history_;
}

storage::Storage& RecordingServices::storage() {
    if (keptFiles) return *keptFiles;
    // `history` may change between two calls (a test points it elsewhere).
    if (!folder_ || folderOf_ != folderOf(history)) {
        folderOf_ = folderOf(history);
        folder_.emplace(folderOf_);
    }
    return *folder_;
}

std::string RecordingServices::historyPath() {
    return storage().where(current().name);
}

int RecordingServices::readHistory(std::array<std::string, 4>& lines) {
    return current().read(lines);
}

bool RecordingServices::writeHistory(const std::array<std::int32_t, 4>& values) {
    return current().write(values);
}

bool RecordingServices::keepDamagedHistory() {
    return current().keepDamaged();
}

std::string RecordingServices::moveHistoryBeside() {
    const std::string name = current().moveBeside();
    // While this is true, current() no longer derives the name from `history`; an empty result
    // lets it do so again.
    moved_ = !name.empty();
    return name;
}

} // namespace services
