/*
 * Guards every entry of the module into the library with two reader-writer locks, a detection
 * mutex, a per-thread nesting depth and one kept callback error per thread. LibraryScope takes
 * locks only on a thread's outermost entry. It polls them in short slices, so a caller that gave
 * up, or a passed deadline, ends the wait; nested entries only raise the depth. Callbacks call
 * RememberCallbackError from their catch block, and after the scope ends the outermost caller
 * collects the kept error with TakeCallbackError. The loaded and unloading flags are atomics read
 * without locks, and the lock path checks loading again once the life lock is held.
 */
#include "library_access.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

constexpr char kNotLoaded[] = "the library is not loaded: use 'with tarnlink.Library():' first";
constexpr char kOutsideCall[] = "a tarnlink callback outside a call of the module";
constexpr char kInsideExecution[] = " is not possible inside a conduit or listener of an executing command";
constexpr char kBeingUnloaded[] = "the library is being unloaded";
constexpr char kGaveUp[] = "the caller stopped waiting";
constexpr char kLockTimedOut[] = "commands still running in other threads did not end in time";
// How often a thread waiting for a lock looks whether its caller gave up.
constexpr std::chrono::milliseconds kLockSlice{50};

// Read without a lock for fast refusals, and read again after the shared life lock is taken, since
// an unloading may have finished during the wait.
std::atomic<bool> libraryLoaded{false};
// Set while an unloading waits for the life lock: new entries are refused,
// so that threads executing one command after another do not keep it waiting.
std::atomic<bool> libraryUnloading{false};
// The locks are never destroyed: a helper thread running abandoned work may
// hold one while the process exits.
std::shared_timed_mutex& lifeLock = *new std::shared_timed_mutex();
std::shared_timed_mutex& tableLock = *new std::shared_timed_mutex();
// Held by capability questions: one that finds no hardware detected yet
// detects it, which another question must wait for.
std::timed_mutex& detectionLock = *new std::timed_mutex();
// Number of live LibraryScope objects on this thread; above zero means a conduit or listener runs
// inside a call whose outer scope already holds the locks.
thread_local int depthInLibrary = 0;
// Per thread, so concurrent executions on different threads never see each other's callback
// failures.
thread_local std::exception_ptr callbackError;

// Thrown out of the scope constructor when the caller's abandoned flag turns true, so the work
// never starts.
struct Abandoned : std::exception {
    const char* what() const noexcept override { return kGaveUp; }
};

} // namespace

const char* LockTimeout::what() const noexcept { return kLockTimedOut; }

// Every lock starts deferred and only those the access needs are taken; destroying the Locks
// releases whichever are held, detection first and the life lock last, the reverse of declaration.
struct LibraryScope::Locks {
    std::shared_lock<std::shared_timed_mutex> sharedLife{lifeLock, std::defer_lock};
    std::unique_lock<std::shared_timed_mutex> exclusiveLife{lifeLock, std::defer_lock};
    std::shared_lock<std::shared_timed_mutex> sharedTables{tableLock, std::defer_lock};
    std::unique_lock<std::shared_timed_mutex> exclusiveTables{tableLock, std::defer_lock};
    std::unique_lock<std::timed_mutex> detection{detectionLock, std::defer_lock};
};

void RequireLoadedLibrary()
{
    if (!libraryLoaded) {
        throw std::runtime_error(kNotLoaded);
    }
}

bool IsLibraryLoaded() { return libraryLoaded; }

void SetLibraryLoaded(bool loaded) { libraryLoaded = loaded; }

void SetLibraryUnloading(bool unloading) { libraryUnloading = unloading; }

bool InsideLibrary() { return depthInLibrary > 0; }

void RefuseInsideExecution(Access access, const char* operation)
{
    // kExchange, kExecute and kAsk may nest; the other three need exclusive locks, and a nested
    // entry takes no locks at all, so it would change tables or the library's life while the outer
    // execution runs.
    const bool changes = access == Access::kChangeTables || access == Access::kDetect || access == Access::kLifecycle;
    if (changes && InsideLibrary()) {
        throw std::runtime_error(std::string(operation) + kInsideExecution);
    }
}

LibraryScope::LibraryScope(Access access, bool outermost, const std::atomic<bool>& abandoned, Deadline deadline)
    : locks_(std::make_unique<Locks>())
{
    // A nested entry skips locking: its outer scope on the same thread holds them, and taking them
    // again from this thread would block against itself.
    if (outermost) {
        const auto take = [&](auto& lock) {
            // Each round waits at most kLockSlice, so a deadline is noticed at most one slice
            // late: with 5 s the wait ends between 5.00 and about 5.05 s.
            while (!lock.try_lock_for(kLockSlice)) {
                if (abandoned) {
                    throw Abandoned();
                }
                if (std::chrono::steady_clock::now() >= deadline) {
                    throw LockTimeout();
                }
            }
        };
        Locks& locks = *locks_;
        // The exclusive life lock alone excludes every other entry, because each of them first
        // shares it.
        if (access == Access::kLifecycle) {
            take(locks.exclusiveLife);
        } else {
            if (libraryUnloading) {
                throw std::runtime_error(kBeingUnloaded);
            }
            take(locks.sharedLife);
            // An unloading that held the life lock exclusively may have cleared the flag while
            // this thread waited.
            if (!libraryLoaded) {
                throw std::runtime_error(kNotLoaded);
            }
            // Locks always go life, then tables, then detection, in the same order for every
            // access, so no two entries wait on each other in reverse.
            if (access == Access::kChangeTables || access == Access::kDetect) {
                take(locks.exclusiveTables);
            } else if (access != Access::kExchange) {
                take(locks.sharedTables);
            }
            // Capability questions share the table lock with executions but serialize among
            // themselves, since one may detect hardware.
            if (access == Access::kAsk) {
                take(locks.detection);
            }
        }
        // Clears an error an earlier call on this thread left untaken, which this call would
        // otherwise raise.
        callbackError = nullptr;
    }
    ++depthInLibrary;
}

// If the constructor threw, the depth was never raised and this destructor does not run, so the
// count stays balanced.
LibraryScope::~LibraryScope() { --depthInLibrary; }

// Must run inside a catch block: the bare throw rethrows the exception being handled, and each
// std::exception is turned into a set Python error wrapped in error_already_set.
void RememberCallbackError()
{
    try {
        try {
            throw;
        } catch (const py::error_already_set&) {
            throw;
        } catch (const py::builtin_exception& error) {
            error.set_error();
            throw py::error_already_set();
        } catch (const std::exception& error) {
            PyErr_SetString(PyExc_RuntimeError, error.what());
            throw py::error_already_set();
        }
    } catch (py::error_already_set& error) {
        // Depth zero: the callback runs on a thread not inside any call of the module.
        if (depthInLibrary == 0) {
            // A thread of the library's own (a device server's): nobody to raise it to.
            error.discard_as_unraisable(kOutsideCall);
        } else if (!callbackError) {
            // Only the first failure is kept; later ones of the same execution are dropped.
            callbackError = std::current_exception();
        }
    }
}

void ReportUnraisable(std::exception_ptr error, const char* where)
{
    // Does nothing without an error, and does not take the GIL while the interpreter finalizes.
    if (!error || InterpreterFinalizing()) {
        return;
    }
    py::gil_scoped_acquire gil;
    try {
        std::rethrow_exception(error);
    } catch (py::error_already_set& raised) {
        raised.discard_as_unraisable(where);
    } catch (const std::exception&) {
        // Only Python exceptions are kept.
    }
}

const std::atomic<bool> kNeverAbandoned{false};

// Hands the error out and clears it, so a second call returns null.
std::exception_ptr TakeCallbackError()
{
    std::exception_ptr error = callbackError;
    callbackError = nullptr;
    return error;
}

} // namespace TarnLinkPython
