// Condition lists of capability questions.

#include "c_api/handles.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::HWCaps::CmdParamConditionList;

namespace {
constexpr char kNotAdded[] = "the condition could not be added for ";

// The null check comes before the handle is turned into a list, so each add call on a null list
// fails naming conditions.
CmdParamConditionList& ListOf(tl_conditions* conditions) { return *ConditionsOf(NotNull(conditions, "conditions")); }
} // namespace

extern "C" {

// The handle is the list's own address; it is freed with tl_conditions_free.
tl_conditions* tl_conditions_new(void)
{
    return Guarded<tl_conditions*>(nullptr,
                                   [] { return reinterpret_cast<tl_conditions*>(new CmdParamConditionList()); });
}

void tl_conditions_free(tl_conditions* conditions)
{
    GuardedVoid([&] { delete ConditionsOf(conditions); });
}

// A condition the list refuses becomes a failure naming the command and the parameter, separated
// by a space.
int tl_conditions_add_integer(tl_conditions* conditions, const char* command, const char* parameter, int32_t value)
{
    return GuardedTruth([&] {
        if (!ListOf(conditions)
                 .AddCmdParamIntegerValue(NotNull(command, "command"), NotNull(parameter, "parameter"), value)) {
            Fail(std::string(kNotAdded) + command + " " + parameter);
        }
        return true;
    });
}

// The same as the integer form, but the value is a symbol, and all three texts must be non-null.
int tl_conditions_add_symbol(tl_conditions* conditions, const char* command, const char* parameter, const char* symbol)
{
    return GuardedTruth([&] {
        if (!ListOf(conditions)
                 .AddCmdParamSymbolValue(NotNull(command, "command"), NotNull(parameter, "parameter"),
                                         NotNull(symbol, "symbol"))) {
            Fail(std::string(kNotAdded) + command + " " + parameter);
        }
        return true;
    });
}

} // extern "C"
