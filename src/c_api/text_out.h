#ifndef TARNLINK_C_API_TEXT_OUT_H
#define TARNLINK_C_API_TEXT_OUT_H

// Text and bytes into the caller's buffers: the whole of it or nothing, the
// needed length always reported.

#include <cstddef>
#include <cstdint>
#include <string>

namespace TarnLinkPrivate {
namespace CApi {

// Writes text and its NUL into buffer; length (may be null) receives
// text.size() in any case. Fails with a message when it does not fit, leaving
// an empty string in a buffer of any capacity.
bool CopyTextOut(const std::string& text, char* buffer, std::size_t capacity, std::size_t* length);
// Copies size bytes into buffer; copied (may be null) receives size in any
// case. Fails with a message when they do not fit, copying nothing.
bool CopyBytesOut(const std::uint8_t* data, std::size_t size, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t* copied);

} // namespace CApi
} // namespace TarnLinkPrivate

#endif
