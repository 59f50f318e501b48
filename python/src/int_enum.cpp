/*
 * Builds enum.IntEnum classes at run time through the enum module's functional form and checks
 * arguments against them: MakeIntEnum creates and registers a class, and EnumValue accepts only
 * that class's members.
 */
#include "int_enum.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {
constexpr char kGive[] = ": give a tarnlink.";
constexpr char kNot[] = ", not ";
constexpr char kModuleName[] = "tarnlink";
} // namespace

py::handle MakeIntEnum(py::module_& module, const char* name, const char* doc,
                       std::initializer_list<EnumMember> members)
{
    py::list pairs;
    for (const EnumMember& member : members) {
        pairs.append(py::make_tuple(member.first, member.second));
    }
    py::object enumClass = py::module_::import("enum").attr("IntEnum")(name, pairs, py::arg("module") = kModuleName);
    enumClass.attr("__doc__") = doc;
    module.add_object(name, enumClass);
    // release() gives up this reference, so the class is kept alive by the module's attribute and
    // the returned handle is borrowed.
    return enumClass.release();
}

int EnumValue(py::handle enumClass, py::handle member, const std::string& what)
{
    // isinstance rejects plain ints and bools even though an IntEnum member compares equal to its
    // int.
    if (!py::isinstance(member, enumClass)) {
        throw py::type_error(what + kGive + enumClass.attr("__name__").cast<std::string>() + kNot +
                             py::type::of(member).attr("__name__").cast<std::string>());
    }
    return member.cast<int>();
}

} // namespace TarnLinkPython
