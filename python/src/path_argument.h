#ifndef TARNLINK_PYTHON_PATH_ARGUMENT_H
#define TARNLINK_PYTHON_PATH_ARGUMENT_H

// Paths and names as the library takes them: a path may be a str, bytes or
// any os.PathLike; a NUL byte would cut either short, so it is refused.

#include <pybind11/pybind11.h>

#include <string>

namespace TarnLinkPython {

// The file system path of value (os.fspath); TypeError for what is no path,
// ValueError for a NUL inside it.
std::string PathOf(pybind11::handle value, const char* what);
// ValueError "<what> holds a NUL character" when text does.
const std::string& WithoutNul(const std::string& text, const char* what);

} // namespace TarnLinkPython

#endif
