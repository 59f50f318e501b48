// Loading and discarding the dictionary and the capability sets.

#include "c_api/boundary.h"
#include "tarnlink/TarnCommandFactory.h"

using TarnLink::TarnCommandFactory;
using TarnLinkPrivate::CApi::GuardedTruth;

extern "C" {

int tl_initialize(void)
{
    // The factory's bool is passed through GuardedTruth, as in tl_terminate below.
    return GuardedTruth([] { return TarnCommandFactory::Initialize(); });
}

int tl_terminate(void)
{
    return GuardedTruth([] { return TarnCommandFactory::Terminate(); });
}

int tl_set_additional_path(const char* path)
{
    // The path is passed as given, null included, with no NotNull check here.
    return GuardedTruth([&] { return TarnCommandFactory::SetInitializationAdditionalPath(path); });
}

int tl_set_verbosity(int verbose, int compile_trace)
{
    // Any nonzero int counts as true: verbose 2 with compile_trace 0 becomes SetVerbosity(true,
    // false).
    return GuardedTruth([&] { return TarnCommandFactory::SetVerbosity(verbose != 0, compile_trace != 0); });
}

} // extern "C"
