#ifndef TARNLINK_PYTHON_COMMAND_ERROR_H
#define TARNLINK_PYTHON_COMMAND_ERROR_H

// tarnlink.CommandError and its kinds: a command the library compiled,
// executed or decoded without success. It carries the status's name, the
// command and what the conduit said about the failure.

#include <pybind11/pybind11.h>

#include <string>

#include "python_command.h"
#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnHostInterfaces.h"

namespace TarnLinkPython {

void BindCommandError(pybind11::module_& module);

// Raises CommandError, or the kind of it that the status names:
// "<operation> <name> failed with <status>: <what it means>[ (<conduit error>)]".
[[noreturn]] void RaiseCommandError(const char* operation, const pybind11::object& command,
                                    TarnLink::CommandStatus_t status, const std::string& conduitError = "");

// What a conduit says about its last failure; "" for a conduit that keeps no
// such record. A part of the module that binds such a conduit registers how
// to read it. Called without the GIL, inside the library.
using ConduitErrorReader = std::string (*)(TarnLink::TarnConduit& conduit);
void RegisterConduitErrorReader(ConduitErrorReader reader);
std::string ConduitErrorOf(TarnLink::TarnConduit* conduit);

} // namespace TarnLinkPython

#endif
