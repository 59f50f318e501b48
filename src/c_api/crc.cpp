// Checksum trailers of definition files.

#include "c_api/boundary.h"
#include "tarnlink/TarnCommandFactory.h"

using namespace TarnLinkPrivate::CApi;

namespace {
constexpr char kNotStamped[] = "not every definition file could be stamped in ";
constexpr char kNotVerified[] = "a definition file's checksum does not verify";
} // namespace

extern "C" {

// Fails, naming the directory, when not every definition file could be stamped.
int tl_generate_crcs(const char* directory)
{
    return GuardedTruth([&] {
        if (!TarnLink::TarnCommandFactory::GenerateCRCsForTCDFiles(NotNull(directory, "directory"))) {
            Fail(std::string(kNotStamped) + directory);
        }
        return true;
    });
}

// Fails when a checksum does not verify; the directory goes to the factory without a null check
// here.
int tl_verify_crcs(const char* directory)
{
    return GuardedTruth([&] {
        if (!TarnLink::TarnCommandFactory::VerifyCRCsForTCDFiles(directory)) {
            Fail(kNotVerified);
        }
        return true;
    });
}

} // extern "C"
