#ifndef TARNLINK_C_API_HANDLES_H
#define TARNLINK_C_API_HANDLES_H

// The C handles are the C++ objects themselves: a tl_command is a
// TarnCommand, a tl_conduit a TarnConduit, and so on. A null handle fails with
// a message.

#include "c_api/boundary.h"
#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnHWCaps.h"
#include "tarnlink/TarnHostInterfaces.h"
#include "tarnlink/tarnlink.h"

namespace TarnLinkPrivate {
namespace CApi {

inline TarnLink::TarnCommand& CommandOf(tl_command* command)
{
    return *reinterpret_cast<TarnLink::TarnCommand*>(NotNull(command, "command"));
}
inline const TarnLink::TarnCommand& CommandOf(const tl_command* command)
{
    return *reinterpret_cast<const TarnLink::TarnCommand*>(NotNull(command, "command"));
}
inline tl_command* HandleOf(TarnLink::TarnCommand& command) { return reinterpret_cast<tl_command*>(&command); }

inline TarnLink::TarnConduit& ConduitOf(tl_conduit* conduit)
{
    return *reinterpret_cast<TarnLink::TarnConduit*>(NotNull(conduit, "conduit"));
}
inline tl_conduit* HandleOf(TarnLink::TarnConduit* conduit) { return reinterpret_cast<tl_conduit*>(conduit); }

// Null conditions stay null: a question without conditions.
inline TarnLink::HWCaps::CmdParamConditionList* ConditionsOf(const tl_conditions* conditions)
{
    return reinterpret_cast<TarnLink::HWCaps::CmdParamConditionList*>(const_cast<tl_conditions*>(conditions));
}

} // namespace CApi
} // namespace TarnLinkPrivate

#endif
