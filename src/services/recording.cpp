#include "services/recording.h"

#include "files/history_file.h"

namespace services {

double RecordingServices::random() {
    if (!queued.empty()) {
        const double r = queued.front();
        queued.pop_front();
        return r;
    }
    return source_.draw();
}

int RecordingServices::readHistory(std::array<std::string, 4>& lines) {
    return files::readHistoryLines(history, lines);
}

bool RecordingServices::writeHistory(const std::array<std::int32_t, 4>& values) {
    return files::writeHistoryValues(history, values);
}

bool RecordingServices::keepDamagedHistory() {
    return files::keepDamaged(history);
}

} // namespace services
