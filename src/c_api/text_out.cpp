/*
 * Copies strings and byte packets into C callers' buffers. The needed size is reported through the
 * out-parameter before the fit is checked, so a caller that fails can retry with that size. A
 * misfit fails with a message naming both sizes, and nothing partial is copied.
 */
#include "c_api/text_out.h"

#include <cstring>

#include "c_api/boundary.h"

namespace TarnLinkPrivate {
namespace CApi {
namespace {
constexpr char kTooSmallStart[] = "the buffer holds ";
constexpr char kTooSmallMiddle[] = " bytes; ";
constexpr char kTooSmallEnd[] = " are needed";

[[noreturn]] void FailTooSmall(std::size_t capacity, std::size_t needed)
{
    // For example, capacity 4 and the text "hello" give "the buffer holds 4 bytes; 6 are needed".
    Fail(kTooSmallStart + std::to_string(capacity) + kTooSmallMiddle + std::to_string(needed) + kTooSmallEnd);
}
} // namespace

bool CopyTextOut(const std::string& text, char* buffer, std::size_t capacity, std::size_t* length)
{
    if (length != nullptr) {
        *length = text.size();
    }
    // A null buffer with a nonzero capacity fails with NotNull's message. A null buffer with
    // capacity 0 is a size query and fails below as too small, after *length is set.
    if (buffer == nullptr && capacity != 0) {
        NotNull(buffer, "buffer");
    }
    // The NUL needs one more byte: a text of 5 characters needs a capacity of at least 6.
    if (buffer == nullptr || capacity <= text.size()) {
        if (buffer != nullptr) {
            buffer[0] = '\0';
        }
        FailTooSmall(capacity, text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool CopyBytesOut(const std::uint8_t* data, std::size_t size, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t* copied)
{
    if (copied != nullptr) {
        *copied = size;
    }
    // Bytes carry no terminator, so size equal to capacity fits, and a size of 0 needs no buffer
    // at all.
    if (size > capacity) {
        FailTooSmall(capacity, size);
    }
    if (size > 0) {
        std::memcpy(NotNull(buffer, "buffer"), data, size);
    }
    return true;
}

} // namespace CApi
} // namespace TarnLinkPrivate
