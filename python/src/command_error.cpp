/*
 * Builds tarnlink.CommandError and one subclass per entry of kErrorKinds when the module is bound,
 * then raises them for commands that failed. RaiseCommandError turns a status into its constant
 * name and a meaning from kStatusMeanings, picks the type through TypeFor, and sets status,
 * command and conduit_error on the instance before handing it to Python. The type objects sit in
 * file-scope pointers that BindCommandError fills, so it must run before any raise. The conduit's
 * own error text comes from a reader that another part registers; until then ConduitErrorOf gives
 * "".
 */
#include "command_error.h"

#include <string>

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// What each status means, in the order of CommandStatus_t.
constexpr const char* kStatusMeanings[] = {
    "it succeeded",
    "the command failed",
    "the hardware does not support the command",
    "the packet could not be sent",
    "the hardware did not answer in time",
    "no definition of the command is loaded",
    "a packet's size does not fit the definition",
    "a symbol is not one of the command's",
    "the command's header could not be written into the packet",
    "the answer's transport header is damaged",
    "the answer's opcode does not match the command",
    "a parameter that the packet needs is not set",
    "the answer lacks data of a parameter",
    "a diagnostic command can be compiled but not executed",
};
// Used for a status whose value lies past the end of kStatusMeanings.
constexpr char kUnknownMeaning[] = "an unknown status";

// One subclass of CommandError: its Python name, its docstring, up to four statuses it stands for,
// and an optional second builtin base.
struct ErrorKind {
    const char* name;
    const char* doc;
    TarnLink::CommandStatus_t statuses[4];
    PyObject* extraBase; // a builtin exception the kind also is, or null
};

// The kinds of CommandError by the statuses they stand for; kTLSuccess ends a list.
const ErrorKind kErrorKinds[] = {
    {"CommandTimeoutError",
     "The hardware did not answer in time (kTLTimeOut); also a TimeoutError.",
     {TarnLink::kTLTimeOut},
     PyExc_TimeoutError},
    {"TransmitError",
     "The packet could not be sent or the conduit failed (kTLTransmitFailure).",
     {TarnLink::kTLTransmitFailure},
     nullptr},
    {"NotSupportedError",
     "The hardware does not support the command (kTLNotSupported).",
     {TarnLink::kTLNotSupported},
     nullptr},
    {"AnswerError",
     "The hardware's answer does not fit the command (a damaged header, a wrong size or opcode).",
     {TarnLink::kTLPacketSizeError, TarnLink::kTLInvalidTransportHeader, TarnLink::kTLInvalidOpcode,
      TarnLink::kTLDecompileMissingParameterData},
     nullptr},
};

// Null until BindCommandError runs; TypeFor falls back to it for any status no kind lists.
PyObject* commandErrorType = nullptr;
PyObject* kindTypes[std::size(kErrorKinds)] = {};
ConduitErrorReader conduitErrorReader = nullptr;

PyObject* TypeFor(TarnLink::CommandStatus_t status)
{
    // The first kind listing the status wins: kTLInvalidOpcode gives AnswerError, and a status no
    // kind lists gives plain CommandError. Entries equal to kTLSuccess are skipped, so success
    // never picks a kind.
    for (std::size_t kind = 0; kind < std::size(kErrorKinds); ++kind) {
        for (TarnLink::CommandStatus_t listed : kErrorKinds[kind].statuses) {
            if (listed == status && listed != TarnLink::kTLSuccess) {
                return kindTypes[kind];
            }
        }
    }
    return commandErrorType;
}

} // namespace

void BindCommandError(py::module_& module)
{
    commandErrorType = PyErr_NewExceptionWithDoc(
        "tarnlink.CommandError",
        "A command that did not succeed. status is the CommandStatus_t name ('kTLTimeOut', ...),\n"
        "command the Command (its status says the same), conduit_error what the conduit said\n"
        "about the failure (a TcpConduit's last_error; '' when it says nothing).",
        PyExc_Exception, nullptr);
    module.add_object("CommandError", py::handle(commandErrorType));
    for (std::size_t kind = 0; kind < std::size(kErrorKinds); ++kind) {
        const ErrorKind& error = kErrorKinds[kind];
        // With an extra base the type gets two bases, so CommandTimeoutError is caught both by
        // except CommandError and by except TimeoutError.
        const py::object bases =
            error.extraBase != nullptr
                ? py::object(py::make_tuple(py::handle(commandErrorType), py::handle(error.extraBase)))
                : py::object(py::reinterpret_borrow<py::object>(commandErrorType));
        kindTypes[kind] =
            PyErr_NewExceptionWithDoc((std::string("tarnlink.") + error.name).c_str(), error.doc, bases.ptr(), nullptr);
        module.add_object(error.name, py::handle(kindTypes[kind]));
    }
}

void RaiseCommandError(const char* operation, const py::object& command, TarnLink::CommandStatus_t status,
                       const std::string& conduitError)
{
    // A throwaway command, only for turning the status into its constant name.
    TarnLink::TarnCommand probe;
    probe.SetStatus(status);
    const std::string name = probe.GetStatusAsStringConstant();
    const auto index = static_cast<std::size_t>(status);
    // Statuses index kStatusMeanings by their value; one past its end gets kUnknownMeaning.
    const char* meaning = index < std::size(kStatusMeanings) ? kStatusMeanings[index] : kUnknownMeaning;
    const std::string message = std::string(operation) + " " + command.cast<const PythonCommand&>().definition->name +
                                " failed with " + name + ": " + meaning +
                                (conduitError.empty() ? "" : " (" + conduitError + ")");
    PyObject* type = TypeFor(status);
    // The instance is built by calling the type with the message, then given its attributes.
    // PyErr_SetObject plus error_already_set makes pybind11 pass this exact instance on to Python.
    py::object error = py::reinterpret_borrow<py::object>(type)(message);
    error.attr("status") = name;
    error.attr("command") = command;
    error.attr("conduit_error") = conduitError;
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

void RegisterConduitErrorReader(ConduitErrorReader reader) { conduitErrorReader = reader; }

std::string ConduitErrorOf(TarnLink::TarnConduit* conduit)
{
    // Gives "" both for a null conduit and while no reader is registered.
    return conduit != nullptr && conduitErrorReader != nullptr ? conduitErrorReader(*conduit) : std::string();
}

} // namespace TarnLinkPython
