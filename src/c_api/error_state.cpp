// Each thread's message about its last failed call.

#include <cstring>

#include "c_api/boundary.h"

namespace {
// A fixed array: writing it never allocates, so a failure to allocate can be
// told, and nothing is left to destroy when a thread ends.
constexpr std::size_t kMessageCapacity = 1024;
thread_local char lastError[kMessageCapacity] = "";
} // namespace

extern "C" {

const char* tl_last_error(void) { return lastError; }

void tl_set_last_error(const char* message)
{
    const std::size_t length = message != nullptr ? std::strlen(message) : 0;
    const std::size_t kept = length < kMessageCapacity ? length : kMessageCapacity - 1;
    if (kept > 0) {
        std::memmove(lastError, message, kept);
    }
    lastError[kept] = '\0';
}

} // extern "C"
