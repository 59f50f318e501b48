// One packet of bytes: a compiled command or the response to one.

#include "tarnlink/TarnCommandByteCode.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "wire/wire_format.h"
#include "command/byte_code_state.h"
#include "command/response_status.h"

namespace TarnLink {

namespace {
// The header length as a size_t, for comparisons with the held length.
constexpr auto kTarnHeaderSize = static_cast<std::size_t>(TarnLinkPrivate::kTarnHeaderLength);

bool HoldStatusPacket(TarnCommandByteCode& byteCode, unsigned char statusByte)
{
    unsigned char packet[kTarnHeaderSize];
    TarnLinkPrivate::WriteStatusPacket(statusByte, packet);
    // The status packet replaces whatever packet was held; the result is false only when the copy
    // fails.
    byteCode.Clear();
    return byteCode.CopyByteCodePacketBuffer(packet, sizeof(packet));
}
} // namespace

TarnCommandByteCode::TarnCommandByteCode() : state_(new TarnLinkPrivate::ByteCodeState) {}

TarnCommandByteCode::~TarnCommandByteCode() { delete state_; }

// Keeps the buffer and its capacity, so a later copy of no more bytes reuses them without
// allocating.
void TarnCommandByteCode::Clear() { state_->length = 0; }

bool TarnCommandByteCode::CopyByteCodePacketBuffer(const unsigned char* data, std::size_t length)
{
    if (data == nullptr || length == 0) {
        return false;
    }
    if (length <= state_->capacity) {
        // Uses memmove because data may point into the held buffer itself.
        std::memmove(state_->buffer.get(), data, length);
        state_->length = length;
        return true;
    }
    // Copied before the old buffer goes, in case data points into it.
    std::unique_ptr<unsigned char[]> larger(new (std::nothrow) unsigned char[length]);
    // When the larger buffer cannot be allocated, the old one is freed as well and the object is
    // left empty, so every getter then reports no packet.
    if (!larger) {
        state_->buffer.reset();
        state_->capacity = 0;
        state_->length = 0;
        return false;
    }
    std::memcpy(larger.get(), data, length);
    state_->buffer = std::move(larger);
    // Capacity grows to exactly the largest packet copied so far and never shrinks.
    state_->capacity = length;
    state_->length = length;
    return true;
}

std::size_t TarnCommandByteCode::ComputeTotalPacketByteCodeLength() const { return state_->length; }

bool TarnCommandByteCode::GetPacketByteCodeBuffer(unsigned char** buffer) const
{
    if (buffer == nullptr || state_->length == 0) {
        return false;
    }
    *buffer = state_->buffer.get();
    return true;
}

bool TarnCommandByteCode::GetPacketByteCodeBufferLength(std::size_t* length) const
{
    if (length == nullptr || state_->length == 0) {
        return false;
    }
    *length = state_->length;
    return true;
}

bool TarnCommandByteCode::GetPointerToParamDataLocation(std::int64_t offset, unsigned char** location) const
{
    // A negative offset becomes a huge unsigned value and fails the bound: -1 converts to 2^64-1,
    // which is never below the length.
    if (location == nullptr || state_->length == 0 || static_cast<std::uint64_t>(offset) >= state_->length) {
        return false;
    }
    *location = state_->buffer.get() + offset;
    return true;
}

bool TarnCommandByteCode::GetPointerToStartOfDataPayload(unsigned char** location) const
{
    // Fails for a header-only packet, where the payload offset equals the length.
    return GetPointerToParamDataLocation(static_cast<std::int64_t>(kTarnHeaderSize), location);
}

bool TarnCommandByteCode::HasData() const { return state_->length > kTarnHeaderSize; }

std::int32_t TarnCommandByteCode::DeterminePacketDataPayloadLength() const
{
    constexpr std::int32_t kNoPacket = -1;
    constexpr std::int32_t kNotMarked = -6;
    // An empty packet or one shorter than the header gives -1, and an unmarked one gives -6.
    // Otherwise the payload length is the transport length field less its bias.
    if (state_->length < kTarnHeaderSize) {
        return kNoPacket;
    }
    if (!TarnLinkPrivate::HasTransportMark(state_->buffer.get())) {
        return kNotMarked;
    }
    return TarnLinkPrivate::TransportLengthField(state_->buffer.get()) - TarnLinkPrivate::kTransportLengthBias;
}

CommandStatus_t TarnCommandByteCode::ExtractStatus() const
{
    // A packet too short or lacking the transport mark reads as kTLFail, whatever byte sits at the
    // status offset.
    if (state_->length < kTarnHeaderSize || !TarnLinkPrivate::HasTransportMark(state_->buffer.get())) {
        return kTLFail;
    }
    return TarnLinkPrivate::StatusFromResponseByte(state_->buffer[TarnLinkPrivate::kTarnStatusOffset]);
}

bool TarnCommandByteCode::SetSucceeded() { return HoldStatusPacket(*this, TarnLinkPrivate::kResponseSuccess); }
bool TarnCommandByteCode::SetFailed() { return HoldStatusPacket(*this, TarnLinkPrivate::kResponseFail); }
bool TarnCommandByteCode::SetTimedOut() { return HoldStatusPacket(*this, TarnLinkPrivate::kResponseTimeOut); }

} // namespace TarnLink
