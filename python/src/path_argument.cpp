/*
 * Converts Python path and name arguments to std::string for the library: PathOf goes through
 * os.fspath and os.fsdecode, and WithoutNul refuses an embedded NUL with a ValueError naming the
 * argument.
 */
#include "path_argument.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {
constexpr char kHoldsNul[] = " holds a NUL character";
} // namespace

std::string PathOf(py::handle value, const char* what)
{
    const py::module_ os = py::module_::import("os");
    const py::object path = os.attr("fsdecode")(os.attr("fspath")(value));
    return WithoutNul(path.cast<std::string>(), what);
}

const std::string& WithoutNul(const std::string& text, const char* what)
{
    if (text.find('\0') != std::string::npos) {
        throw py::value_error(std::string(what) + kHoldsNul);
    }
    return text;
}

} // namespace TarnLinkPython
