#ifndef TARNLINK_TARNCOMMANDBYTECODE_H
#define TARNLINK_TARNCOMMANDBYTECODE_H

#include <cstddef>
#include <cstdint>

#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnExport.h"

/// @file TarnCommandByteCode.h
/// One packet, compiled or received (TarnLink::TarnCommandByteCode).
///
/// Thread safety: see TarnLink::TarnCommandByteCode.

namespace TarnLinkPrivate {
struct ByteCodeState;
} // namespace TarnLinkPrivate

namespace TarnLink {

/// One packet: a compiled command or the hardware's response to one, at most
/// 2048 bytes for a compiled command (its layout: docs/wire-format.md). A
/// conduit reads the request through it and writes the answer into one.
///
/// @code
/// TarnLink::TarnCommandByteCode packet;
/// if (TarnLink::TarnCommandFactory::CompileTarnByteCode(mute, packet, nullptr, nullptr)) {
///     unsigned char* bytes = nullptr;
///     std::size_t length = 0;
///     packet.GetPacketByteCodeBuffer(&bytes);
///     packet.GetPacketByteCodeBufferLength(&length);
/// }
/// @endcode
///
/// Not copyable. Only the constructor throws (std::bad_alloc); a copy that
/// finds no memory fails instead.
///
/// Thread safety: a byte-code is a value; its const members may run on several
/// threads at once, every other use needs one thread at a time.
class TARNLINK_API TarnCommandByteCode {
public:
    /// An empty byte-code.
    TarnCommandByteCode();
    /// Frees the packet.
    ~TarnCommandByteCode();
    TarnCommandByteCode(const TarnCommandByteCode&) = delete;
    TarnCommandByteCode& operator=(const TarnCommandByteCode&) = delete;

    /// Empties the byte-code; its memory is kept for the next packet.
    void Clear();
    /// Replaces the contents by a copy of the `length` bytes at `data`. False, the old contents kept, for a null
    /// `data` or a `length` of 0; false and empty when the memory cannot be had.
    bool CopyByteCodePacketBuffer(const unsigned char* data, std::size_t length);
    /// The packet's length in bytes; 0 when empty.
    std::size_t ComputeTotalPacketByteCodeLength() const;
    /// Stores the address of the byte-code's own bytes in `*buffer`, valid until the byte-code changes or goes. False
    /// when `buffer` is null or the byte-code is empty.
    bool GetPacketByteCodeBuffer(unsigned char** buffer) const;
    /// Stores the length in `*length`. False when `length` is null or the byte-code is empty.
    bool GetPacketByteCodeBufferLength(std::size_t* length) const;
    /// Stores the address of byte `offset` of the packet in `*location`. False when `location` is null, the byte-code
    /// is empty, or `offset` is negative or not below the length.
    /// TarnCommandFactory::ComputeCompiledCommandParamDataPacketAndBytecodeOffset gives a parameter's offset.
    bool GetPointerToParamDataLocation(std::int64_t offset, unsigned char** location) const;
    /// The address of byte 8, where the parameters of a Tarn packet start (GetPointerToParamDataLocation(8, ...));
    /// false for a packet of 8 bytes or fewer.
    bool GetPointerToStartOfDataPayload(unsigned char** location) const;
    /// True when the packet is longer than its 8-byte header.
    bool HasData() const;
    /// The parameter bytes the length field (bytes 2–3) announces: the field minus 4. -1 when the byte-code is empty
    /// or shorter than 8 bytes, -6 when it lacks the transport mark 0x0B 0x0B. The field is not checked against the
    /// real length.
    std::int32_t DeterminePacketDataPayloadLength() const;
    /// The status that the status byte (offset 7) stands for (0x00 kTLSuccess, 0x01 kTLFail, 0x02 kTLNotSupported,
    /// 0xF0 kTLTransmitFailure, 0xFF kTLTimeOut, any other kTLFail); kTLFail when empty, shorter than 8 bytes or
    /// unmarked.
    CommandStatus_t ExtractStatus() const;
    /// Replaces the contents by the status-only answer 0B 0B 00 04 00 00 00 00, as a conduit does to answer in place
    /// of hardware; false only when the memory cannot be had.
    bool SetSucceeded();
    /// Replaces the contents by the status-only answer with status byte 0x01 (kTLFail): what a conduit leaves before
    /// Transmit returns false.
    bool SetFailed();
    /// Replaces the contents by the status-only answer with status byte 0xFF (kTLTimeOut): what a conduit leaves
    /// before Transmit returns false for a time-out.
    bool SetTimedOut();

private:
    TarnLinkPrivate::ByteCodeState* state_; // the only data member: the whole state lives behind it
};

} // namespace TarnLink

#endif
