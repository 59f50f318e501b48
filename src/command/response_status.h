#ifndef TARNLINK_COMMAND_RESPONSE_STATUS_H
#define TARNLINK_COMMAND_RESPONSE_STATUS_H

// The command status a response's status byte (wire_format.h) stands for.
// Here rather than beside the bytes: the status is the command's, and the
// wire format knows nothing of commands.

#include "tarnlink/TarnCommand.h"
#include "wire/wire_format.h"

namespace TarnLinkPrivate {

// The status a response's status byte stands for; kTLFail for unknown bytes.
// Inline: every decompilation reads one.
inline TarnLink::CommandStatus_t StatusFromResponseByte(unsigned char code)
{
    switch (code) {
    case kResponseSuccess:
        return TarnLink::kTLSuccess;
    case kResponseFail:
        return TarnLink::kTLFail;
    case kResponseNotSupported:
        return TarnLink::kTLNotSupported;
    case kResponseTransmitFailure:
        return TarnLink::kTLTransmitFailure;
    case kResponseTimeOut:
        return TarnLink::kTLTimeOut;
    default:
        return TarnLink::kTLFail;
    }
}

} // namespace TarnLinkPrivate

#endif
