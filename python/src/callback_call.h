#ifndef TARNLINK_PYTHON_CALLBACK_CALL_H
#define TARNLINK_PYTHON_CALLBACK_CALL_H

// Calling Python from a thread of the library: a conduit or listener written
// in Python, a device server's packet.

#include <pybind11/pybind11.h>

#if defined(__GLIBCXX__)
#    include <cxxabi.h>
#endif

#include "blocking_call.h"
#include "library_access.h"

namespace TarnLinkPython {

// Runs call with the GIL taken; false when it raised (the exception is kept
// for the caller of the module, see RememberCallbackError) or when the
// interpreter is exiting, which Python must not be entered for.
template <class Call>
bool CallPython(Call&& call)
{
    if (InterpreterFinalizing()) {
        return false;
    }
    pybind11::gil_scoped_acquire gil;
    try {
        call();
        return true;
#if defined(__GLIBCXX__)
    } catch (abi::__forced_unwind&) {
        // The interpreter ends this thread; the unwinding must go on.
        throw;
#endif
    } catch (...) {
        RememberCallbackError();
    }
    return false;
}

} // namespace TarnLinkPython

#endif
