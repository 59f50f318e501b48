/*
 * Serves an embedded item's bytes as an input stream in two get areas: first the item's own bytes,
 * then the one-character addedBlank_ array. underflow moves from the first area to the second and
 * reports end of file after it. Position and the seek overrides map a position in the joined text
 * onto whichever area holds it, so a reader can seek back into the item's bytes after reaching the
 * blank.
 */
#include "text/embedded_text_stream.h"

namespace TarnLinkPrivate {

// The get area never lets a character be written back (putting back a
// different character fails), so viewing the const bytes is safe.
EmbeddedTextBuffer::EmbeddedTextBuffer(const char* bytes, std::size_t size)
    : bytes_(const_cast<char*>(bytes)), size_(size)
{
    setg(bytes_, bytes_, bytes_ + size_);
}

std::streambuf::int_type EmbeddedTextBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Once the blank's area is in place, nothing follows it.
    if (eback() == addedBlank_) {
        return traits_type::eof();
    }
    setg(addedBlank_, addedBlank_, addedBlank_ + sizeof addedBlank_);
    return traits_type::to_int_type(*gptr());
}

std::size_t EmbeddedTextBuffer::Position() const
{
    const auto inArea = static_cast<std::size_t>(gptr() - eback());
    // Example: in a 10-byte item, having read the blank leaves gptr at addedBlank_+1, which gives
    // 10 + 1 = 11, the end of the joined text.
    return eback() == addedBlank_ ? size_ + inArea : inArea;
}

std::streambuf::pos_type EmbeddedTextBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                     std::ios_base::openmode which)
{
    // The end lies one past the blank, at size_ + 1.
    const auto total = static_cast<off_type>(size_ + sizeof addedBlank_);
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = static_cast<off_type>(Position());
    } else if (direction == std::ios_base::end) {
        base = total;
    }
    return seekpos(pos_type(base + offset), which);
}

std::streambuf::pos_type EmbeddedTextBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    const auto target = static_cast<off_type>(position);
    // Only input positions from 0 to size_ + 1 inclusive are accepted; anything else gives -1.
    if ((which & std::ios_base::in) == 0 || target < 0 || target > static_cast<off_type>(size_ + 1)) {
        return pos_type(off_type(-1));
    }
    const auto offset = static_cast<std::size_t>(target);
    if (offset < size_) {
        setg(bytes_, bytes_ + offset, bytes_ + size_);
    } else {
        // Offsets size_ and size_ + 1 land before the blank and after it.
        setg(addedBlank_, addedBlank_ + (offset - size_), addedBlank_ + sizeof addedBlank_);
    }
    return position;
}

EmbeddedTextStream::EmbeddedTextStream(const char* bytes, std::size_t size)
    : std::istream(nullptr), buffer_(bytes, size)
{
    // buffer_ is built after the istream base, so the base starts with no buffer and is pointed at
    // buffer_ here.
    rdbuf(&buffer_);
}

} // namespace TarnLinkPrivate
