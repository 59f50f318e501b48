#ifndef TARNLINK_PYTHON_INT_ARGUMENT_H
#define TARNLINK_PYTHON_INT_ARGUMENT_H

// Whole-number arguments checked with messages that name them, in place of
// pybind11's "incompatible function arguments".

#include <pybind11/pybind11.h>

#include <limits>
#include <string>

namespace TarnLinkPython {

// The argument that names a conduit, in every function that takes one.
constexpr char kConduitIdWhat[] = "conduit_id";

// TypeError "<what>: give an int, not <type>" (a bool too); OverflowError
// "<what> <value> is outside <min>..<max>".
template <class Integer>
Integer IntArgument(pybind11::handle value, const char* what)
{
    if (!PyLong_Check(value.ptr()) || PyBool_Check(value.ptr())) {
        throw pybind11::type_error(std::string(what) + ": give an int, not " +
                                   pybind11::type::of(value).attr("__name__").cast<std::string>());
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    using Limits = std::numeric_limits<Integer>;
    const bool outside =
        overflow != 0 || number < static_cast<long long>(Limits::min()) ||
        (number > 0 && static_cast<unsigned long long>(number) > static_cast<unsigned long long>(Limits::max()));
    if (outside) {
        PyErr_SetString(PyExc_OverflowError,
                        (std::string(what) + " " + pybind11::repr(value).cast<std::string>() + " is outside " +
                         std::to_string(Limits::min()) + ".." + std::to_string(Limits::max()))
                            .c_str());
        throw pybind11::error_already_set();
    }
    return static_cast<Integer>(number);
}

} // namespace TarnLinkPython

#endif
