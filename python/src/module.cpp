// The extension module tarnlink._tarnlink, which the package tarnlink
// re-exports: the library's dictionary, commands, conduits, listeners and
// capability questions for Python.

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "interpreter_exit.h"
#include "library_access.h"

namespace py = pybind11;

// Builds the module once at import: the translator first, then each group of bindings, and the
// interpreter-exit steps last.
PYBIND11_MODULE(_tarnlink, module)
{
    module.doc() =
        "Named-command control of external video and audio hardware.\n\n"
        "    import tarnlink\n"
        "    with tarnlink.Library():\n"
        "        tarnlink.install_conduit(tarnlink.VirtualDevice(hardware=\"StudioBox\"), 1)\n"
        "        tarnlink.execute(tarnlink.Command(\"AudioHostChanMute\", HostChannel=5, "
        "Mute=\"AudioHostChan_MuteOn\"))\n"
        "        print(tarnlink.execute(tarnlink.Command.request(\"AudioHostChanMute\", HostChannel=5))[\"Mute\"])\n\n"
        "The library runs without the GIL: Python threads may execute commands at\n"
        "the same time (the current conduit's lock serializes the executions), and\n"
        "conduits and listeners written in Python are called with the GIL taken.\n"
        "An exception raised by such a callback fails the command and is raised\n"
        "again from the call that executed it.";
    // The version string comes from the build's TARNLINK_PYTHON_VERSION macro.
    module.attr("__version__") = TARNLINK_PYTHON_VERSION;
    // Only LockTimeout is mapped, to TimeoutError; any other exception leaves this translator and
    // reaches pybind11's other translators, and a null pointer sets nothing.
    py::register_exception_translator([](std::exception_ptr error) {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
        } catch (const TarnLinkPython::LockTimeout& timeout) {
            PyErr_SetString(PyExc_TimeoutError, timeout.what());
        }
    });
    TarnLinkPython::BindDiagnosticLog(module);
    // BindLibrary registers CloseAtExit through AtInterpreterExit, which must happen before
    // BindInterpreterExit registers the steps with atexit.
    TarnLinkPython::BindLibrary(module);
    TarnLinkPython::BindCommand(module);
    TarnLinkPython::BindExecution(module);
    TarnLinkPython::BindConduits(module);
    TarnLinkPython::BindListeners(module);
    TarnLinkPython::BindCapabilities(module);
#ifdef TARNLINK_PYTHON_WITH_NETWORK
    TarnLinkPython::BindNetwork(module);
#endif
    // Comes last, so every step registered by the binders before it is already known.
    TarnLinkPython::BindInterpreterExit(module);
}
