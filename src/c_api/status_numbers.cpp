// The C status numbers and limits are the C++ ones.

#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnLimits.h"
#include "tarnlink/tarnlink.h"

namespace {
using namespace TarnLink;
// A compile-time check that each C status number equals its CommandStatus_t enumerator, so a
// status can pass between the two APIs without a translation table, as StatusText does with
// tl_status_name. Changing either side alone stops the build.
static_assert(TL_STATUS_SUCCESS == kTLSuccess && TL_STATUS_FAIL == kTLFail &&
                  TL_STATUS_NOT_SUPPORTED == kTLNotSupported && TL_STATUS_TRANSMIT_FAILURE == kTLTransmitFailure &&
                  TL_STATUS_TIME_OUT == kTLTimeOut && TL_STATUS_COMMAND_FORMAT_NOT_FOUND == kTLCommandFormatNotFound &&
                  TL_STATUS_PACKET_SIZE_ERROR == kTLPacketSizeError &&
                  TL_STATUS_INVALID_SYMBOLIC_CONSTANT == kTLInvalidSymbolicConstant &&
                  TL_STATUS_INVALID_COMMAND_HEADER == kTLInvalidCommandHeader &&
                  TL_STATUS_INVALID_TRANSPORT_HEADER == kTLInvalidTransportHeader &&
                  TL_STATUS_INVALID_OPCODE == kTLInvalidOpcode &&
                  TL_STATUS_COMPILE_MISSING_PARAMETER_DATA == kTLCompileMissingParameterData &&
                  TL_STATUS_DECOMPILE_MISSING_PARAMETER_DATA == kTLDecompileMissingParameterData &&
                  TL_STATUS_ATTEMPTED_TO_EXECUTE_DIAG_COMMAND == kTLAttemptedToExecuteDiagCommand,
              "the C status numbers differ from CommandStatus_t");
// Likewise for the symbol length limit, so a C buffer sized by TL_MAX_SYMBOL_LENGTH matches
// kMaxSymbolLength.
static_assert(TL_MAX_SYMBOL_LENGTH == kMaxSymbolLength, "the C longest symbol differs from kMaxSymbolLength");
} // namespace
