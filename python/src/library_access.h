#ifndef TARNLINK_PYTHON_LIBRARY_ACCESS_H
#define TARNLINK_PYTHON_LIBRARY_ACCESS_H

// How the module enters the library. The library has no lock of its own:
// executions are serialized by the current conduit's lock, and installing
// conduits, listeners or the trace log must not overlap an execution. So the
// module keeps two locks, both taken without the GIL:
// - the life lock: loading and unloading take it alone, every other use of
//   the library shares it, so that nothing runs on an unloaded library;
// - the table lock: changes of the library's tables take it alone,
//   executions and capability questions share it.
// Exchanging a packet with a conduit outside an execution (Conduit.transmit,
// a device server's packet) takes only the life lock, so a conduit served in
// the same process answers while another thread detects its hardware.
// Capability questions also wait for a detection in progress. A thread
// already inside the library (a Python conduit or listener executing further
// commands) goes on without taking the locks again, and may not change tables
// or the library's life. Work that may wait runs through RunBlocking, so that
// Ctrl+C reaches Python meanwhile.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "blocking_call.h"

namespace TarnLinkPython {

enum class Access {
    kExchange,     // a packet through a conduit, outside an execution
    kExecute,      // executing, compiling, decoding
    kAsk,          // a capability question (may detect the hardware)
    kChangeTables, // conduits, listeners, the trace log
    kDetect,       // a table change followed by a detection
    kLifecycle,    // loading or unloading the library
};

// Raises RuntimeError when no Library is open.
void RequireLoadedLibrary();
bool IsLibraryLoaded();
void SetLibraryLoaded(bool loaded);
// While set, entries into the library other than loading and unloading are refused.
void SetLibraryUnloading(bool unloading);
// True while this thread runs a conduit or listener of an execution.
bool InsideLibrary();

// The locks were not free before the deadline (TimeoutError in Python).
struct LockTimeout : std::exception {
    const char* what() const noexcept override;
};

// Holds the locks that access needs, on the thread that does the work; the
// outermost entry of a thread takes them, waiting until the deadline or until
// the caller gave up.
class LibraryScope {
public:
    LibraryScope(Access access, bool outermost, const std::atomic<bool>& abandoned,
                 Deadline deadline = Deadline::max());
    ~LibraryScope();
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

private:
    struct Locks;
    std::unique_ptr<Locks> locks_;
};

// Called with the GIL held in the catch (...) block of a callback: the first
// exception of this thread's execution is kept, as the Python exception it
// stands for, to be raised again when the library returns. On a thread that
// is not inside a call of the module it is reported as unraisable.
void RememberCallbackError();
// The kept exception, if any, leaving none.
std::exception_ptr TakeCallbackError();

// Reports error, if any, as unraisable: a thread of the library's own has
// nobody to raise it to. Any thread.
void ReportUnraisable(std::exception_ptr error, const char* where);
// Never turns true: for work whose caller always waits.
extern const std::atomic<bool> kNeverAbandoned;

// Refuses a table change or a change of the library's life inside an
// execution ("<operation> is not possible inside ..."). GIL held.
void RefuseInsideExecution(Access access, const char* operation);

// Runs work inside the library, Ctrl+C reaching Python meanwhile, then raises
// what work or a callback raised. work owns what it uses (see RunBlocking).
// GIL held on entry.
template <class Work>
auto InLibrary(Access access, const char* operation, Work work, Deadline deadline = Deadline::max()) -> decltype(work())
{
    RefuseInsideExecution(access, operation);
    using Result = decltype(work());
    const bool outermost = !InsideLibrary();
    auto outcome = std::make_shared<std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>>>();
    auto failure = std::make_shared<std::exception_ptr>();
    RunBlocking([access, outermost, deadline, work = std::move(work), outcome,
                 failure](const std::atomic<bool>& abandoned) mutable {
        {
            LibraryScope scope(access, outermost, abandoned, deadline);
            if constexpr (std::is_void_v<Result>) {
                work();
                outcome->emplace(true);
            } else {
                outcome->emplace(work());
            }
        }
        *failure = TakeCallbackError();
    });
    if (*failure) {
        std::rethrow_exception(*failure);
    }
    if constexpr (!std::is_void_v<Result>) {
        return std::move(**outcome);
    }
}

} // namespace TarnLinkPython

#endif
