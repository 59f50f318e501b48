// Text names of the command statuses.

#include "command/command_status.h"

#include <cstddef>
#include <iterator>

#include "tarnlink/TarnCommand.h"

namespace TarnLinkPrivate {

namespace {

struct StatusName {
    TarnLink::CommandStatus_t status;
    const char* name;
};

// Each name is the enumerator's own spelling, made by the preprocessor from
// the enumerator itself, so a name cannot drift from the enumeration.
#define TARNLINK_STATUS_NAME(enumerator)  \
    {                                     \
        TarnLink::enumerator, #enumerator \
    }
// Indexed by the status number.
constexpr StatusName kStatusNames[] = {
    TARNLINK_STATUS_NAME(kTLSuccess),
    TARNLINK_STATUS_NAME(kTLFail),
    TARNLINK_STATUS_NAME(kTLNotSupported),
    TARNLINK_STATUS_NAME(kTLTransmitFailure),
    TARNLINK_STATUS_NAME(kTLTimeOut),
    TARNLINK_STATUS_NAME(kTLCommandFormatNotFound),
    TARNLINK_STATUS_NAME(kTLPacketSizeError),
    TARNLINK_STATUS_NAME(kTLInvalidSymbolicConstant),
    TARNLINK_STATUS_NAME(kTLInvalidCommandHeader),
    TARNLINK_STATUS_NAME(kTLInvalidTransportHeader),
    TARNLINK_STATUS_NAME(kTLInvalidOpcode),
    TARNLINK_STATUS_NAME(kTLCompileMissingParameterData),
    TARNLINK_STATUS_NAME(kTLDecompileMissingParameterData),
    TARNLINK_STATUS_NAME(kTLAttemptedToExecuteDiagCommand),
};
#undef TARNLINK_STATUS_NAME

constexpr bool EachStatusAtItsNumber()
{
    for (std::size_t index = 0; index < std::size(kStatusNames); ++index) {
        if (static_cast<std::size_t>(kStatusNames[index].status) != index) {
            return false;
        }
    }
    return true;
}
static_assert(EachStatusAtItsNumber(), "every status's name sits at the status's number");
// The enumeration ends with kTLAttemptedToExecuteDiagCommand; a status added
// after it must be named here too.
static_assert(std::size(kStatusNames) == TarnLink::kTLAttemptedToExecuteDiagCommand + 1, "one name for every status");

} // namespace

const char* StatusConstantName(std::int32_t status)
{
    if (status < 0 || status >= static_cast<std::int32_t>(std::size(kStatusNames))) {
        return nullptr;
    }
    return kStatusNames[status].name;
}

} // namespace TarnLinkPrivate
