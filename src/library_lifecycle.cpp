/*
 * Brings the library up and down under a count of initializations. The first InitializeLibrary
 * loads the definition files, either from the embedded items or from the current directory and the
 * additional path. It then starts the hardware capabilities, and undoes a partial load on failure;
 * later calls only raise the count. TerminateLibrary lowers the count, and only the call that
 * reaches zero runs the shut-down steps. Each step is guarded so a throwing step does not stop the
 * rest, and the result records whether the shut-down was clean for the next start to check.
 */
#include "library_lifecycle.h"

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/command_registry.h"
#include "diagnostics/diagnostics.h"
#include "lifecycle/library_state.h"
#include "dictionary/tcd_file_processor.h"
#include "runtime/conduit_registry.h"
#include "runtime/trace_log.h"
#include "tarnlink/TarnHWCaps.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kAlreadyInited[] = "\n<-> TarnLink already inited\n";
constexpr char kNotTerminatedCleanly[] = "\n<-> ERROR TarnLink did not terminate cleanly!\n";
constexpr char kInitializing[] = "\n<-> Initializing TarnLink...\n";
constexpr char kResourcesFailed[] = "\n\nTarnLink failed initializing while reading Tarn Command Definition resources";
constexpr char kCurrentDirectoryFailed[] = "\n\nTarnLink failed initializing while reading current directory";
constexpr char kDirectoryFailed[] = "\n\nTarnLink failed initializing while reading directory : ";
constexpr char kNoCommands[] = "\n\nTarnLink Initialization failed to find any Tarn commands!!!!!!!";
constexpr char kCapabilitiesFailed[] = "\n\nTarnLink Hardware Capabilities FAILED to initialize!!!!!!!";
constexpr char kCapabilitiesReady[] = "\n\nTarnLink initialized Hardware Capabilites";
constexpr char kInitializeFailed[] = "\n>>> FAILED to initialize TarnLink <<<";
constexpr char kInitialized[] = "\n<->Finished initializing TarnLink - no errors.";
constexpr char kTerminationErrors[] = "\nErrors during termination... : ";
constexpr char kTerminationErrorPrefix[] = "\n\t";
constexpr char kUnknownException[] = "UnknownException";
constexpr char kCurrentDirectory[] = "./";

using HWCapsFactory = TarnLink::HWCaps::TarnHWCapsFactory;
using HWCapsManager = TarnLink::HWCaps::TarnHWCapsManager;

// The additional path for the capability files: only a non-empty one counts.
const char* CapabilitiesPath()
{
    const std::string* path = AdditionalPath();
    return path != nullptr && !path->empty() ? path->c_str() : nullptr;
}

// Keeps going after a failing step so that each failure gets its message; the result is false if
// any step failed or if no command name was registered at all.
bool LoadDefinitions()
{
    ParseFileProcessor parser;
    bool ok = true;
    bool foundEmbedded = false;
    if (!ProcessEmbeddedTCDFiles(parser, foundEmbedded)) {
        ok = false;
        VerboseMessage(kResourcesFailed);
    }
    // The directories are read only when no embedded definition files were found.
    if (!foundEmbedded) {
        if (!ProcessDirectory(kCurrentDirectory, parser)) {
            ok = false;
            VerboseMessage(kCurrentDirectoryFailed);
        }
        const std::string* additional = AdditionalPath();
        // Unlike CapabilitiesPath, an additional path that is set but empty is still handed to
        // ProcessDirectory here.
        if (additional != nullptr && !ProcessDirectory(additional->c_str(), parser)) {
            ok = false;
            VerboseMessage(kDirectoryFailed, *additional);
        }
    }
    if (GetNameRegistry().empty()) {
        ErrorMessage(kNoCommands);
        ok = false;
    }
    return ok;
}

bool StartCapabilities()
{
    if (!HWCapsFactory::InitHardwareCapabilitiesInfo(CapabilitiesPath())) {
        ErrorMessage(kCapabilitiesFailed);
        return false;
    }
    VerboseMessage(kCapabilitiesReady);
    return true;
}

bool LoadEverything()
{
    try {
        // Capabilities start only after the definitions loaded without a failure.
        return LoadDefinitions() && StartCapabilities();
    } catch (const std::exception& error) {
        ErrorMessage(kInitializeException, error.what());
    } catch (...) {
        ErrorMessage(kInitializeUnknownException);
    }
    // Exceptions become false so that InitializeLibrary still releases what was loaded.
    return false;
}

// A failed start leaves nothing loaded, so that the host may fix its files
// or its additional path and try again.
void ReleasePartialLoad()
{
    std::vector<std::string> ignored;
    try {
        TearDownDictionary(ignored);
        HWCapsFactory::Terminate();
    } catch (...) {
        // Nothing more can be released; the start already reports its failure.
    }
}

// Runs one step of the shut-down, turning an exception into an error text so
// that the later steps still run.
template <typename Step>
void RunShutdownStep(Step step, std::vector<std::string>& errors)
{
    try {
        step();
    } catch (const std::exception& error) {
        errors.emplace_back(error.what());
    } catch (...) {
        errors.emplace_back(kUnknownException);
    }
}

void ReportTerminationErrors(const std::vector<std::string>& errors)
{
    ErrorMessage(kTerminationErrors);
    for (const std::string& error : errors) {
        ErrorMessage(kTerminationErrorPrefix, error);
    }
}

} // namespace

bool InitializeLibrary()
{
    // A repeat call raises the count and succeeds without loading again; each one needs its own
    // TerminateLibrary.
    if (InitCount() != 0) {
        ErrorMessage(kAlreadyInited);
        SetInitCount(InitCount() + 1);
        return true;
    }
    // After an unclean shut-down the start is refused and the count stays zero.
    if (!IsCleanShutdown()) {
        ErrorMessage(kNotTerminatedCleanly);
        return false;
    }
    VerboseMessage(kInitializing);
    // A capability question asked before now made a manager that found no
    // sets; detection starts afresh once the sets are loaded.
    HWCapsManager::Destroy();
    if (!LoadEverything()) {
        ErrorMessage(kInitializeFailed);
        ReleasePartialLoad();
        return false;
    }
    VerboseMessage(kInitialized);
    // The count is set only once everything has loaded, so a failed start leaves it zero and the
    // next call loads again.
    SetInitCount(1);
    return true;
}

bool TerminateLibrary()
{
    // A terminate with no matching initialize does nothing and reports a clean shut-down.
    if (InitCount() == 0) {
        return true;
    }
    SetInitCount(InitCount() - 1);
    if (InitCount() > 0) {
        return true;
    }

    std::vector<std::string> errors;
    RunShutdownStep([] { CloseExecutionTraceLogfile(); }, errors);
    // The flag is set before the steps that may clear it, so it reflects this shut-down alone.
    SetCleanShutdown(true);
    RunShutdownStep([] { ForgetConduits(); }, errors);
    RunShutdownStep([] { HWCapsManager::Destroy(); }, errors);
    RunShutdownStep(
        [] {
            // A false result marks the shut-down unclean without adding an error text.
            if (!HWCapsFactory::Terminate()) {
                SetCleanShutdown(false);
            }
        },
        errors);
    // TearDownDictionary is handed the error list directly, not through RunShutdownStep.
    TearDownDictionary(errors);
    // The path is forgotten, so a later start without SetInitializationAdditionalPath reads no
    // additional directory.
    ForgetAdditionalPath();
    if (!errors.empty()) {
        ReportTerminationErrors(errors);
        SetCleanShutdown(false);
    }
    return IsCleanShutdown();
}

bool SetInitializationAdditionalPath(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    SetAdditionalPath(path);
    // An empty path is stored yet reported as false; StartCapabilities then passes no path, while
    // LoadDefinitions still reads it.
    return !AdditionalPath()->empty();
}

} // namespace TarnLinkPrivate
