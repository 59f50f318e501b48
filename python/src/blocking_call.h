#ifndef TARNLINK_PYTHON_BLOCKING_CALL_H
#define TARNLINK_PYTHON_BLOCKING_CALL_H

// Work that may wait a long time in C++ (a conduit, a lock held by a stuck
// thread) must not keep Ctrl+C from Python: signals reach Python only on the
// main thread, and only when it runs Python. So the main thread hands such
// work to a helper thread and waits for it in short slices, running Python's
// signal handlers between them. A handler that raises (KeyboardInterrupt)
// abandons the work: it runs to its end on the helper, its outcome dropped,
// so work holds only what it owns (copies, shared pointers), never the
// caller's locals. On any other thread the work runs in place.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace TarnLinkPython {

using Deadline = std::chrono::steady_clock::time_point;

// Takes the GIL back (PyEval_SaveThread gave state), unless the interpreter
// exits: the thread then waits for the end of the process.
void RetakeGil(PyThreadState* state);

// Runs work without the GIL. GIL held on entry.
template <class Work>
void WithoutGil(Work&& work)
{
    PyThreadState* state = PyEval_SaveThread();
    try {
        work();
    } catch (...) {
        RetakeGil(state);
        throw;
    }
    RetakeGil(state);
}

// The moment seconds from now; none for no seconds. ValueError when negative.
Deadline DeadlineAfter(std::optional<double> seconds);

// Runs work without the GIL and raises what it threw. GIL held on entry.
// abandoned turns true when the caller gave up waiting: work that has not
// begun to change anything stops then.
void RunBlocking(std::function<void(const std::atomic<bool>& abandoned)> work);
// The same, but gives up waiting at the deadline: false then, the work left to
// run on its own.
bool RunBlockingUntil(std::function<void(const std::atomic<bool>& abandoned)> work, Deadline deadline);

// True while the interpreter shuts down: callbacks must not take the GIL then.
bool InterpreterFinalizing();

// A reference to a Python object that work may hold without the GIL: it is
// released with the GIL taken (or left alone once the interpreter is gone).
std::shared_ptr<const pybind11::object> KeepAlive(pybind11::object object);

} // namespace TarnLinkPython

#endif
