// tarnlink.Library, tarnlink.set_verbosity() and tarnlink.TraceLog.

#include <pybind11/stl.h>

#include <chrono>
#include <optional>
#include <string>

#include "bindings.h"
#include "installed_objects.h"
#include "interpreter_exit.h"
#include "library_access.h"
#include "path_argument.h"
#include "python_command.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDictionary.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

constexpr char kLoadFailed[] = "the command definitions or capability files could not be loaded "
                               "(open the Library with verbose=True for the library's messages)";
constexpr char kAlreadyLoaded[] = "the library is already loaded";
constexpr char kTraceNotOpened[] = "cannot open the trace log ";
constexpr char kTraceOpen[] = "a trace log is open already: ";
constexpr char kLoading[] = "loading the library";
constexpr char kUnloading[] = "unloading the library";
constexpr char kOpeningTrace[] = "opening the trace log";
constexpr char kClosingTrace[] = "closing the trace log";
constexpr char kPathWhat[] = "path";
// How long leaving the with block waits for commands still running elsewhere.
constexpr double kDefaultCloseTimeout = 30.0;

// kLoadedAlready covers another thread loading between Open's early check and this thread getting
// the exclusive life lock.
enum class Loading { kLoaded, kFailed, kLoadedAlready };

// The one trace log the library writes, which unloading closes; GIL held.
std::optional<std::string> openTrace;

struct Library {
    bool verbose = false;
    bool compileTrace = false;
    std::optional<std::string> path;
    bool embeddedDefinitions = true;
    bool embeddedCapabilities = true;
    // Leaving the with block passes this to Close; nullopt means waiting as long as it takes.
    std::optional<double> closeTimeout = kDefaultCloseTimeout;

    void Open() const
    {
        RefuseInsideExecution(Access::kLifecycle, kLoading);
        // An early refusal with the GIL held; it is repeated inside the work, under the exclusive
        // life lock, where it is decisive.
        if (IsLibraryLoaded()) {
            throw std::runtime_error(kAlreadyLoaded);
        }
        ForgetInstalledConduits();
        ForgetDefinitions();
        // The options are copied into the work, so the work owns them and does not refer to this
        // object.
        const Loading loading = InLibrary(Access::kLifecycle, kLoading, [options = *this] {
            if (IsLibraryLoaded()) {
                return Loading::kLoadedAlready;
            }
            // Options are set under the exclusive life lock right before Initialize, so no other
            // entry runs with them half set.
            TarnLink::TarnCommandFactory::SetVerbosity(options.verbose, options.compileTrace);
            TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(options.embeddedDefinitions,
                                                              options.embeddedCapabilities);
            TarnLink::TarnCommandFactory::SetInitializationAdditionalPath(options.path ? options.path->c_str()
                                                                                       : nullptr);
            if (!TarnLink::TarnCommandFactory::Initialize()) {
                return Loading::kFailed;
            }
            // Set only after Initialize succeeds; shared entries see it after taking the life lock
            // and are refused before that.
            SetLibraryLoaded(true);
            return Loading::kLoaded;
        });
        if (loading == Loading::kLoadedAlready) {
            throw std::runtime_error(kAlreadyLoaded);
        }
        if (loading == Loading::kFailed) {
            throw std::runtime_error(kLoadFailed);
        }
    }

    // Waits for commands still running in other threads, until the deadline.
    static void Close(std::optional<double> timeout)
    {
        RefuseInsideExecution(Access::kLifecycle, kUnloading);
        if (!IsLibraryLoaded()) {
            return;
        }
        // Computed before entries are refused, so a timeout DeadlineAfter rejects raises with the
        // library left as it was.
        const Deadline deadline = DeadlineAfter(timeout);
        // Refuses new entries while waiting, so threads running commands back to back cannot keep
        // the exclusive life lock from ever being free.
        SetLibraryUnloading(true);
        try {
            InLibrary(
                Access::kLifecycle, kUnloading,
                [] {
                    // Checked again under the exclusive lock, because another Close may have
                    // unloaded while this one waited.
                    if (IsLibraryLoaded()) {
                        SetLibraryLoaded(false);
                        TarnLink::TarnCommandFactory::Terminate();
                    }
                },
                deadline);
        } catch (...) {
            // On a timeout, an abandoned wait or any other error, entries are allowed again and
            // the library stays loaded.
            SetLibraryUnloading(false);
            throw;
        }
        SetLibraryUnloading(false);
        // Runs only after a successful unload: the trace log went with the library, so a new
        // TraceLog may open.
        openTrace.reset();
        ForgetDefinitions();
        ForgetInstalledConduits();
    }

    // Uses this instance's close_timeout, while the static close takes its own timeout, 30 s by
    // default.
    void Leave() const { Close(closeTimeout); }
};

struct TraceLog {
    std::string path;

    void Open() const
    {
        // Refused with the GIL held, before entering the library, so only one trace log is open at
        // a time.
        if (openTrace) {
            throw std::runtime_error(kTraceOpen + *openTrace);
        }
        const bool opened = InLibrary(Access::kChangeTables, kOpeningTrace, [path = path] {
            return TarnLink::TarnCommandFactory::OpenExecutionTraceLogfile(path.c_str());
        });
        if (!opened) {
            throw py::value_error(kTraceNotOpened + path);
        }
        // Recorded only once the library opened the file.
        openTrace = path;
    }

    static void Close()
    {
        InLibrary(Access::kChangeTables, kClosingTrace,
                  [] { TarnLink::TarnCommandFactory::CloseExecutionTraceLogfile(); });
        // Forgotten whether or not a trace log was open.
        openTrace.reset();
    }

    void Leave() const { Close(); }
};

// The with statement opens the resource and leaves it again.
template <class Resource>
py::class_<Resource> ContextManagerClass(py::module_& module, const char* name, const char* doc)
{
    py::class_<Resource> resource(module, name, doc);
    resource
        .def(
            "__enter__",
            [](py::object self) {
                // Returns the same Python object, so "with TraceLog(p) as t" binds the instance
                // that was opened.
                self.cast<const Resource&>().Open();
                return self;
            },
            "Opens it (see open).")
        .def(
            "__exit__", [](const Resource& self, const py::args&) { self.Leave(); }, "Closes it (see close).");
    return resource;
}

// At interpreter exit the wait is limited to kExitWaitSeconds (5 s); Close returns at once if
// nothing is loaded.
void CloseAtExit() { Library::Close(kExitWaitSeconds); }

void BindLibraryClass(py::module_& module)
{
    ContextManagerClass<Library>(module, "Library", R"(The library's start-up and shut-down.

    with tarnlink.Library(verbose=False):
        ...

Entering loads the command definitions and capability files (the library's
embedded ones, or with embedded_definitions/embedded_capabilities=False the
.tcd/.hwc files of "./" and path); leaving unloads them and forgets every
installed conduit, waiting at most close_timeout seconds (None: as long as it
takes) for commands still running in other threads. The library's messages go
to the logger 'tarnlink': errors at WARNING, and with verbose the progress
messages and with compile_trace the trace of compilation at DEBUG.)")
        .def(py::init([](bool verbose, bool compileTrace, const std::optional<py::object>& path,
                         bool embeddedDefinitions, bool embeddedCapabilities, std::optional<double> closeTimeout) {
                 // The deadline is discarded: the call only lets whatever DeadlineAfter raises for
                 // this timeout surface at construction, not when the block is left.
                 DeadlineAfter(closeTimeout);
                 return Library{verbose,
                                compileTrace,
                                path && !path->is_none() ? std::optional<std::string>(PathOf(*path, kPathWhat))
                                                         : std::nullopt,
                                embeddedDefinitions,
                                embeddedCapabilities,
                                closeTimeout};
             }),
             py::kw_only(), py::arg("verbose") = false, py::arg("compile_trace") = false, py::arg("path") = py::none(),
             py::arg("embedded_definitions") = true, py::arg("embedded_capabilities") = true,
             py::arg("close_timeout") = kDefaultCloseTimeout)
        .def("open", &Library::Open,
             "Loads the library (what entering the with block does). RuntimeError when the files\n"
             "cannot be loaded or the library is loaded already.")
        .def_static("close", &Library::Close, py::arg("timeout") = kDefaultCloseTimeout,
                    "Unloads the library (what leaving the with block does). It waits at most timeout\n"
                    "seconds (None: as long as it takes) for commands running in other threads, then\n"
                    "raises TimeoutError and the library stays loaded; Ctrl+C interrupts the wait.");
    // Registered for the interpreter exit, where Close runs while other threads can still be
    // waited for.
    AtInterpreterExit(&CloseAtExit);
}

void BindTraceLog(py::module_& module)
{
    ContextManagerClass<TraceLog>(module, "TraceLog", R"(The execution trace log as a context manager.

    with tarnlink.TraceLog("session.trace"):
        tarnlink.execute(cmd)

Every executed command is appended as "@time <ms> ;" and its parsable text, before it
is compiled; the file is truncated when opened and complete once closed. The library
writes one trace log at a time: opening a second one while one is open raises
RuntimeError.)")
        .def(py::init([](const py::object& path) { return TraceLog{PathOf(path, kPathWhat)}; }), py::arg("path"))
        .def_readonly("path", &TraceLog::path, "The file written.")
        .def("open", &TraceLog::Open,
             "Opens (truncates) the file; ValueError when it cannot be opened, RuntimeError when\n"
             "a trace log is open already.")
        .def_static("close", &TraceLog::Close, "Closes the open trace log.");
}

} // namespace

void BindLibrary(py::module_& module)
{
    BindLibraryClass(module);
    BindTraceLog(module);
    // Calls the library directly, without InLibrary or a loaded Library, so verbosity can be set
    // before loading.
    module.def(
        "set_verbosity",
        [](bool verbose, bool compileTrace) { TarnLink::TarnCommandFactory::SetVerbosity(verbose, compileTrace); },
        py::arg("verbose"), py::arg("compile_trace") = false,
        "Switches the library's progress messages and compile trace (DEBUG records of the\n"
        "logger 'tarnlink') on or off.");
}

} // namespace TarnLinkPython
