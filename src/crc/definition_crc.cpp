/*
 * Runs the two checksum tasks over the definition files in the current directory "./" and then,
 * when one is named, in a second directory. Both tasks share one walk and differ only in their
 * processor and in the texts they report with, which are gathered in a WalkMessages record.
 * Generation always announces itself as an error-class warning, while verification announces
 * itself only in verbose mode.
 */
#include "crc/definition_crc.h"

#include <exception>
#include <ostream>

#include "diagnostics/diagnostics.h"
#include "lifecycle/library_state.h"
#include "dictionary/tcd_file_processor.h"
#include "crc/crc_file_processors.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kCurrentDirectory[] = "./";

constexpr char kGenerateWarning[] = "\n WARNING - GENERATING NEW CRCs FOR TCD Files";
constexpr char kGenerateCurrentFailed[] = "\n\nTarnLink failed to generate CRCs for TCD files in current directory";
constexpr char kGenerateDirectoryFailed[] = "\n\nTarnLink failed to generate CRCs for TCD files in directory : ";
constexpr char kGenerateFailed[] = "\n>>> FAILED to generate CRCs <<<";
constexpr char kGenerateFinished[] = "\n<->Finished generating CRCs - no errors.";

constexpr char kVerifyStarting[] = "\n<-> Verifying CRCs for TCD Files";
constexpr char kVerifyCurrentFailed[] = "\n\nTarnLink failed to verify CRCs for TCD files in current directory";
constexpr char kVerifyDirectoryFailed[] = "\n\nTarnLink failed to verify CRCs for TCD files in directory : ";
constexpr char kVerifyException[] = "\n\nException while verifying CRCs for TCD files : ";
constexpr char kVerifyUnknownException[] = "\n\nUnknown Exception while verifying CRCs for TCD files : ";
constexpr char kVerifyFailed[] = "\n>>> FAILED to verify CRCs <<<";
constexpr char kVerifyFinished[] = "\n<->Finished verifying CRCs - no errors.";

// The texts one task reports with at each point of its walk, so that both tasks can share
// WalkDirectories.
struct WalkMessages {
    const char* currentDirectoryFailed;
    const char* directoryFailed;
    const char* exception;
    const char* unknownException;
    const char* failed;
    const char* finished;
};

// Generation reports exceptions with the library initialization's exception texts; verification
// has its own.
constexpr WalkMessages kGenerateMessages{kGenerateCurrentFailed,      kGenerateDirectoryFailed, kInitializeException,
                                         kInitializeUnknownException, kGenerateFailed,          kGenerateFinished};
constexpr WalkMessages kVerifyMessages{kVerifyCurrentFailed,    kVerifyDirectoryFailed, kVerifyException,
                                       kVerifyUnknownException, kVerifyFailed,          kVerifyFinished};

bool WalkDirectories(const char* directory, TCDFileProcessor& processor, const WalkMessages& messages)
{
    bool ok = true;
    try {
        // A failure in "./" is reported and the walk still goes on to the named directory. An
        // exception instead ends the walk, so a directory not yet reached is skipped.
        if (!ProcessDirectory(kCurrentDirectory, processor)) {
            ok = false;
            ErrorMessage(messages.currentDirectoryFailed);
        }
        // A null directory walks only "./".
        if (directory != nullptr && !ProcessDirectory(directory, processor)) {
            ok = false;
            ErrorMessage(messages.directoryFailed, directory);
        }
    } catch (const std::exception& error) {
        ErrorMessage(messages.exception, error.what());
        ok = false;
    } catch (...) {
        ErrorMessage(messages.unknownException);
        ok = false;
    }
    return ok;
}

// Runs the task over "./" and directory and reports the overall outcome.
bool RunOverDirectories(const char* directory, TCDFileProcessor& processor, const WalkMessages& messages)
{
    // True only when both walks succeeded without an exception; the finished message appears only
    // in verbose mode.
    if (!WalkDirectories(directory, processor, messages)) {
        ErrorMessage(messages.failed);
        return false;
    }
    VerboseMessage(messages.finished);
    return true;
}

} // namespace

bool GenerateCRCsForTCDFiles(const char* directory)
{
    GenCRCFileProcessor processor;
    // Written through ErrorMessage, so the warning shows even when verbose output is off.
    ErrorMessage(kGenerateWarning);
    return RunOverDirectories(directory, processor, kGenerateMessages);
}

bool VerifyCRCsForTCDFiles(const char* directory)
{
    CRCCheckProcessor processor;
    VerboseMessage(kVerifyStarting);
    return RunOverDirectories(directory, processor, kVerifyMessages);
}

} // namespace TarnLinkPrivate
