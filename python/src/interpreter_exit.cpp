/*
 * Keeps a list of shutdown steps that other code adds with AtInterpreterExit, and runs them
 * through Python's atexit by way of the module function _exit_steps.
 */
#include "interpreter_exit.h"

#include <vector>

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

constexpr char kStepFailed[] = "tarnlink could not stop cleanly at exit";

// Never destroyed: it is read when the interpreter exits.
auto& exitSteps = *new std::vector<void (*)()>();

void RunExitSteps()
{
    // Steps run in reverse order of registration; a failing step is reported as unraisable and the
    // remaining steps still run.
    for (auto step = exitSteps.rbegin(); step != exitSteps.rend(); ++step) {
        try {
            (*step)();
        } catch (py::error_already_set& error) {
            error.discard_as_unraisable(kStepFailed);
        } catch (const std::exception& error) {
            PyErr_SetString(PyExc_RuntimeError, error.what());
            py::error_already_set().discard_as_unraisable(kStepFailed);
        }
    }
}

} // namespace

void AtInterpreterExit(void (*step)()) { exitSteps.push_back(step); }

void BindInterpreterExit(py::module_& module)
{
    module.def("_exit_steps", &RunExitSteps, "Stops servers and unloads the library; atexit runs it.");
    py::module_::import("atexit").attr("register")(module.attr("_exit_steps"));
}

} // namespace TarnLinkPython
