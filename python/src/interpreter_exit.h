#ifndef TARNLINK_PYTHON_INTERPRETER_EXIT_H
#define TARNLINK_PYTHON_INTERPRETER_EXIT_H

// What runs while the interpreter is still whole, before it exits: threads of
// the library (a device server's) that call Python must have stopped before
// the interpreter tears down, or they die inside Python and take the process
// with them. The steps run in the reverse order of their registration, so
// that what a part builds on is torn down after the part.

#include <pybind11/pybind11.h>

namespace TarnLinkPython {

// How long the exit waits for commands that still run in other threads.
constexpr double kExitWaitSeconds = 5.0;

// step runs with the GIL held; what it raises is reported and the exit goes on.
void AtInterpreterExit(void (*step)());
// Registers the steps with atexit.
void BindInterpreterExit(pybind11::module_& module);

} // namespace TarnLinkPython

#endif
