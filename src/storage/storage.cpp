/*
 * Gives each storage status its fixed English phrase; the empty string after the switch answers
 * only a value outside the enum.
 */
#include "storage/storage.h"

namespace storage {

std::string_view describe(Status s) {
    switch (s) {
    case Status::ok:
        return "ok";
    case Status::missing:
        return "missing";
    case Status::notRegular:
        return "not a regular file";
    case Status::unreadable:
        return "could not be read";
    case Status::tooBig:
        return "too big";
    case Status::failed:
        return "could not be written";
    }
    return "";
}

} // namespace storage
