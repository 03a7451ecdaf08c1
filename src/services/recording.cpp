#include "services/recording.h"

namespace services {

double RecordingServices::random() {
    if (!queued.empty()) {
        const double r = queued.front();
        queued.pop_front();
        return r;
    }
    return source_.draw();
}

} // namespace services
