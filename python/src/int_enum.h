#ifndef TARNLINK_PYTHON_INT_ENUM_H
#define TARNLINK_PYTHON_INT_ENUM_H

// The module's enumerations as Python enum.IntEnum classes: iterable, typed
// as the stub says, and compared by identity where the module reads them.

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace TarnLinkPython {

using EnumMember = std::pair<const char*, int>;

// Creates the class tarnlink.<name> and adds it to module. The returned
// handle lives as long as the module.
pybind11::handle MakeIntEnum(pybind11::module_& module, const char* name, const char* doc,
                             std::initializer_list<EnumMember> members);
// The value of a member of enumClass; TypeError "<what>: give a tarnlink.<Name>, not <type>"
// for anything else (an int or a bool, too).
int EnumValue(pybind11::handle enumClass, pybind11::handle member, const std::string& what);

} // namespace TarnLinkPython

#endif
