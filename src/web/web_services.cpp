/*
 * Copies the browser's local time out of a 32-byte buffer, empty when no length comes back.
 */
#include "web/web_services.h"

#include "web/imports.h"

namespace web {

std::string WebServices::localTime() {
    char text[32] = "";
    const int n = tovrin_local_time(text, static_cast<int>(sizeof text));
    return std::string(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

} // namespace web
