// The submodule tarnlink.caps: the 78 capability questions, one function each,
// by name (query) and all at once (all), generated from the capability table.

#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "bindings.h"
#include "int_argument.h"
#include "library_access.h"
#include "path_argument.h"
#include "tarnlink/TarnHWCaps.h"
#include "tarnlink/TarnHWCapsQueries.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

using TarnLink::HWCaps::CmdParamConditionList;
using Answer = std::variant<bool, std::optional<std::int32_t>, std::optional<std::string>>;

// The KeyError text of FindCapability; the unknown function name is appended after the colon.
constexpr char kUnknownCapability[] = "no capability function of this name: ";
constexpr char kBadCondition[] =
    "conditions are (command, parameter, value) tuples, value a 32-bit int or a symbol's name";
constexpr char kUnknownCondition[] = "the condition names no command parameter or symbol of the dictionary: ";
constexpr char kAsking[] = "asking a capability";
constexpr char kConditionWhat[] = "a condition";
// Size of AskString's buffer. The query gets this size as its limit, so a longer string answer has
// no more room than this.
constexpr std::size_t kStringAnswerSize = 1024;

// The query's own bool is the answer; the variant takes it as its bool alternative, which Python
// sees as True or False.
Answer AskBoolean(bool (*query)(CmdParamConditionList*, std::int32_t), CmdParamConditionList* conditions,
                  std::int32_t conduitId)
{
    return query(conditions, conduitId);
}

// The query reports by its return whether the hardware's file gives a value; value is read only
// then, and false becomes nullopt, which Python sees as None.
Answer AskInteger(bool (*query)(std::int32_t*, CmdParamConditionList*, std::int32_t), CmdParamConditionList* conditions,
                  std::int32_t conduitId)
{
    std::int32_t value = 0;
    return query(&value, conditions, conduitId) ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Same pattern as AskInteger for text. The buffer starts all zero, so it is NUL-terminated even
// where the query leaves it untouched; only the part before the first NUL becomes the str.
Answer AskString(bool (*query)(char*, std::size_t, CmdParamConditionList*, std::int32_t),
                 CmdParamConditionList* conditions, std::int32_t conduitId)
{
    char buffer[kStringAnswerSize] = {};
    return query(buffer, sizeof(buffer), conditions, conduitId) ? std::optional<std::string>(buffer) : std::nullopt;
}

// One row per generated capability function: function is both the Python name and the key that
// query looks up, property and answer only build the docstring, and ask adapts the typed query to
// the common Answer signature.
struct Capability {
    const char* function;
    const char* property;
    const char* answer;
    Answer (*ask)(CmdParamConditionList*, std::int32_t);
};

// Each row of the included table is expanded by TARNLINK_HWCAPS_FUNCTION. Its kind token is pasted
// twice, picking both the docstring text (TARNLINK_ANSWER_Integer) and the adapter (AskInteger),
// so a row of kind Integer yields {"name", key, "an int, ...", lambda calling
// AskInteger(&TarnLink::HWCaps::name, ...)}.
#define TARNLINK_ANSWER_Boolean "True or False"
#define TARNLINK_ANSWER_Integer "an int, None when the hardware's file does not say"
#define TARNLINK_ANSWER_String "a str, None when the hardware's file does not say"
#define TARNLINK_HWCAPS_FUNCTION(name, key, kind)                                                        \
    {#name, key, TARNLINK_ANSWER_##kind, [](CmdParamConditionList* conditions, std::int32_t conduitId) { \
         return Ask##kind(&TarnLink::HWCaps::name, conditions, conduitId);                               \
     }},
// Table order is kept: AskAll pairs its answers with these entries by index. The macros are
// undefined right after so they do not reach other code.
const Capability kCapabilities[] = {
#include "tarnlink/TarnHWCapsTable.h"
};
#undef TARNLINK_HWCAPS_FUNCTION
#undef TARNLINK_ANSWER_Boolean
#undef TARNLINK_ANSWER_Integer
#undef TARNLINK_ANSWER_String

// pybind11 fails the cast for a non-int and for an int outside the 32-bit range alike. Both become
// TypeError with the condition format, so an out-of-range number is a TypeError here, not a
// ValueError.
std::int32_t ConditionNumber(const py::object& value)
{
    try {
        return value.cast<std::int32_t>();
    } catch (const py::cast_error&) {
        throw py::type_error(kBadCondition);
    }
}

// conditions: None or an iterable of (command, parameter, value) tuples.
std::shared_ptr<CmdParamConditionList> ConditionsOf(const py::object& conditions)
{
    // No conditions: the queries get a null list through list.get().
    if (conditions.is_none()) {
        return nullptr;
    }
    // A str passes this test, but its items are one-character strs, which the tuple check below
    // rejects.
    if (!py::isinstance<py::iterable>(conditions)) {
        throw py::type_error(kBadCondition);
    }
    // Held by a shared pointer so the work lambdas of Ask and AskAll own the list by capture
    // instead of pointing at a local of the caller.
    auto list = std::make_shared<CmdParamConditionList>();
    for (const py::handle item : conditions) {
        if (!py::isinstance<py::tuple>(item) || py::len(item) != 3) {
            throw py::type_error(kBadCondition);
        }
        const auto condition = py::reinterpret_borrow<py::tuple>(item);
        if (!PyUnicode_Check(condition[0].ptr()) || !PyUnicode_Check(condition[1].ptr())) {
            throw py::type_error(kBadCondition);
        }
        const auto command = condition[0].cast<std::string>();
        const auto parameter = condition[1].cast<std::string>();
        // Command and parameter reach the library as C strings, where an embedded NUL would end
        // them early. One check of their concatenation covers both.
        WithoutNul(command + parameter, kConditionWhat);
        const py::object value = condition[2];
        // The value's Python type chooses the call. ("SampleRate", "SampleRate", "SR_96000Hz")
        // adds a symbol value, and ("X", "Y", 5) adds an integer through ConditionNumber. The
        // temporary string behind c_str() lives until the end of this full expression, so the
        // pointer holds during the call.
        const bool added =
            PyUnicode_Check(value.ptr())
                ? list->AddCmdParamSymbolValue(command.c_str(), parameter.c_str(),
                                               WithoutNul(value.cast<std::string>(), kConditionWhat).c_str())
                : list->AddCmdParamIntegerValue(command.c_str(), parameter.c_str(), ConditionNumber(value));
        // The list refuses a command, parameter or symbol the dictionary lacks; the ValueError
        // shows the whole tuple's repr.
        if (!added) {
            throw py::value_error(kUnknownCondition + py::repr(condition).cast<std::string>());
        }
    }
    return list;
}

// Linear search by name; the first matching entry wins.
const Capability& FindCapability(const std::string& function)
{
    for (const Capability& capability : kCapabilities) {
        if (function == capability.function) {
            return capability;
        }
    }
    throw py::key_error(kUnknownCapability + function);
}

// The conduit id is checked before the library is required. ConditionsOf runs in the capture
// initializer, with the GIL held as it reads Python objects, before the work is handed over.
// capability is captured by reference, which is valid because it names an element of the static
// table.
py::object Ask(const Capability& capability, const py::object& conditions, const py::handle& conduitArgument)
{
    const auto conduitId = IntArgument<std::int32_t>(conduitArgument, kConduitIdWhat);
    RequireLoadedLibrary();
    return py::cast(InLibrary(Access::kAsk, kAsking, [&capability, list = ConditionsOf(conditions), conduitId] {
        return capability.ask(list.get(), conduitId);
    }));
}

// Every query runs inside one InLibrary call, so all answers come from a single access. The Python
// dict is built afterwards, back with the GIL.
py::dict AskAll(const py::object& conditions, const py::handle& conduitArgument)
{
    const auto conduitId = IntArgument<std::int32_t>(conduitArgument, kConduitIdWhat);
    RequireLoadedLibrary();
    const std::vector<Answer> answers = InLibrary(Access::kAsk, kAsking, [list = ConditionsOf(conditions), conduitId] {
        std::vector<Answer> asked;
        for (const Capability& capability : kCapabilities) {
            asked.push_back(capability.ask(list.get(), conduitId));
        }
        return asked;
    });
    py::dict all;
    // answers[i] belongs to kCapabilities[i] because the work pushed exactly one answer per entry,
    // in table order.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        all[py::str(kCapabilities[i].function)] = py::cast(answers[i]);
    }
    return all;
}

} // namespace

// Adds one Python function per table row, plus query (by name) and all (every row), each taking
// the same conditions and conduit_id.
void BindCapabilities(py::module_& module)
{
    py::module_ caps = module.def_submodule("caps", R"(The capability questions about the attached hardware.

    tarnlink.caps.GetSupportsHD()                       # True or False
    tarnlink.caps.query("GetMaxAudioChannels", conditions=[("SampleRate", "SampleRate", "SR_96000Hz")])
    tarnlink.caps.all()                                 # the answers of all functions by name

Each function takes conditions (None, or (command, parameter, value) tuples selecting the
values written under exactly those conditions) and conduit_id (0: the current hardware,
else the hardware detected with that conduit base id). The hardware is detected when a
conduit is installed (install_conduit(..., detect=True)).)");
    // Each lambda captures its row by reference into the static array, which outlives every
    // binding.
    for (const Capability& capability : kCapabilities) {
        caps.def(
            capability.function,
            [&capability](const py::object& conditions, const py::handle& conduitId) {
                return Ask(capability, conditions, conduitId);
            },
            py::arg("conditions") = py::none(), py::arg("conduit_id") = 0,
            (std::string("The capability property ") + capability.property + ": " + capability.answer + ".").c_str());
    }
    // The function name is resolved first, so an unknown name raises KeyError before the conduit
    // id is checked.
    caps.def(
        "query",
        [](const std::string& function, const py::object& conditions, const py::handle& conduitId) {
            return Ask(FindCapability(function), conditions, conduitId);
        },
        py::arg("function"), py::arg("conditions") = py::none(), py::arg("conduit_id") = 0,
        "The answer of the capability function of that name, e.g. 'GetSupportsHD'; KeyError for\n"
        "an unknown name.");
    // all binds AskAll directly and takes the same two keyword arguments as the per-row functions.
    caps.def("all", &AskAll, py::arg("conditions") = py::none(), py::arg("conduit_id") = 0,
             "The answers of every capability function, by function name.");
}

} // namespace TarnLinkPython
