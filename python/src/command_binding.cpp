// tarnlink.Command, tarnlink.commands() and tarnlink.describe().

#include <pybind11/stl.h>

#include "bindings.h"
#include "int_argument.h"
#include "library_access.h"
#include "python_command.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// ValueError text of commands(); the rejected kind is appended in quotes.
constexpr char kUnknownKind[] = "kind is 'tarn', 'diag' or 'meta', not ";
// Bytes values longer than this are cut short by ShownValue in repr().
constexpr std::size_t kShownBytes = 32;
// Texts longer than this many bytes are cut short by __str__.
constexpr std::size_t kShownTextLength = 1000;

// Maps the library's command kinds to the names that commands(kind) accepts and describe()
// reports.
struct KindName {
    TarnLink::CommandKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {{TarnLink::CommandKind::kTarn, "tarn"},
                                   {TarnLink::CommandKind::kDiag, "diag"},
                                   {TarnLink::CommandKind::kMeta, "meta"}};

// Gives "" for a kind missing from the table. Commands only lets through filters equal to a table
// name, so such a command matches no filter.
const char* NameOfKind(TarnLink::CommandKind kind)
{
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return "";
}

// The kind is validated before anything is listed. Without a kind, every name is kept in the order
// GetCommandNames gives.
std::vector<std::string> Commands(const std::optional<std::string>& kind)
{
    RequireLoadedLibrary();
    if (kind && std::none_of(std::begin(kKindNames), std::end(kKindNames),
                             [&](const KindName& entry) { return *kind == entry.name; })) {
        throw py::value_error(kUnknownKind + ("'" + *kind + "'"));
    }
    std::vector<std::string> names;
    for (const std::string& name : TarnLink::TarnDictionary::GetCommandNames()) {
        // The short-circuit on !kind means the definition is looked up only when a filter is
        // given.
        if (!kind || *kind == NameOfKind(FindDefinition(name)->kind)) {
            names.push_back(name);
        }
    }
    return names;
}

// Keys common to all kinds come first; the switch then adds the keys that belong to the
// definition's kind.
py::dict Describe(const std::string& name)
{
    const std::shared_ptr<const TarnLink::CommandInfo> definition = FindDefinition(name);
    py::list parameters;
    for (const TarnLink::ParameterInfo& parameter : definition->parameters) {
        parameters.append(py::dict(py::arg("name") = parameter.name, py::arg("type") = parameter.typeName,
                                   py::arg("request_data") = parameter.requiredForRequestData));
    }
    py::dict symbols;
    for (const TarnLink::SymbolInfo& symbol : definition->symbols) {
        symbols[py::str(symbol.name)] = symbol.value;
    }
    py::dict description(py::arg("name") = definition->name, py::arg("kind") = NameOfKind(definition->kind),
                         py::arg("source_file") = definition->sourceFile, py::arg("parameters") = parameters,
                         py::arg("symbols") = symbols, py::arg("variable_length") = definition->hasVariableLengthData,
                         py::arg("timeout_ms") = definition->overrideTimeoutMillisec);
    // A tarn command adds major, minor and function; diag adds opcode; meta adds its start, repeat
    // and stop commands. Any other kind adds none.
    switch (definition->kind) {
    case TarnLink::CommandKind::kTarn:
        description["major"] = definition->major;
        description["minor"] = definition->minor;
        description["function"] = definition->function;
        break;
    case TarnLink::CommandKind::kDiag:
        description["opcode"] = definition->opcode;
        break;
    case TarnLink::CommandKind::kMeta:
        description["start"] = definition->startCommand;
        description["repeat"] = definition->repeatCommand;
        description["stop"] = definition->stopCommand;
        break;
    }
    return description;
}

// A value as repr shows it: long byte streams cut short.
std::string ShownValue(const py::object& value)
{
    if (!PyBytes_Check(value.ptr()) || py::len(value) <= kShownBytes) {
        return py::repr(value).cast<std::string>();
    }
    return py::repr(value[py::slice(0, kShownBytes, 1)]).cast<std::string>() + "..." + " (" +
           std::to_string(py::len(value)) + " bytes)";
}

// Builds "Command(" or "Command.request(", the quoted name, then ", name=value" for each set
// parameter in SetParameterNames order, values shown through ShownValue.
std::string Representation(const PythonCommand& command)
{
    std::string text = std::string(command.command.IsRequestDataCommand() ? "Command.request(" : "Command(") +
                       py::repr(py::str(command.definition->name)).cast<std::string>();
    for (const std::string& name : SetParameterNames(command)) {
        text += ", " + name + "=" + ShownValue(GetParameter(command, name));
    }
    return text + ")";
}

// The parsable text for reading: cut short when long, undecodable bytes escaped.
py::str ShownText(const PythonCommand& command)
{
    std::string text = CommandText(command.command);
    const std::size_t length = text.size();
    if (length > kShownTextLength) {
        text = text.substr(0, kShownTextLength);
    }
    const py::str shown = ReadableText(text);
    return length > kShownTextLength ? py::str(shown + py::str("... (" + std::to_string(length) + " bytes)")) : shown;
}

// Pairs in the same order as keys(), each value read through GetParameter.
py::list Items(const PythonCommand& command)
{
    py::list items;
    for (const std::string& name : SetParameterNames(command)) {
        items.append(py::make_tuple(name, GetParameter(command, name)));
    }
    return items;
}

void BindCommandClass(py::module_& module)
{
    py::class_<PythonCommand> command(module, "Command",
                                      R"(A hardware command of the dictionary with typed parameter values.

    Command("AudioHostChanMute", HostChannel=5, Mute="AudioHostChan_MuteOn")

Each parameter takes the type its definition gives: an int for a number (checked
against the type's range), the name of one of the command's symbols (str), or
bytes for a byte stream. A wrong name raises KeyError, a wrong kind of value
TypeError, a number out of range or an unknown symbol ValueError.

A command reads like a mapping of the parameters that are set, in the
definition's order: cmd["Mute"], "Mute" in cmd, dict(cmd). Values the hardware
answered are ints and bytes; a parameter set by symbol gives the symbol's name.)");
    // Keyword arguments become the parameters; false makes a send command, and request below
    // passes true.
    command
        .def(py::init([](const std::string& name, const py::kwargs& parameters) {
                 return MakeCommand(name, false, parameters);
             }),
             py::arg("name"), "A send command: it gives the hardware the parameters' values.")
        .def_static(
            "request",
            [](const std::string& name, const py::kwargs& parameters) { return MakeCommand(name, true, parameters); },
            py::arg("name"),
            "A request-data command: it asks the hardware for the values; give only the\n"
            "request-data parameters (those marked request_data by describe()).")
        .def_static("parse", &ParseCommand, py::arg("text"),
                    "A command read from the library's parsable text (str or bytes), as a trace log or a\n"
                    "script holds it: \"[tarn] send|request NAME {PARAMETER TYPE VALUE} . [;]\". It is\n"
                    "checked as Command() checks: ValueError naming the statement and the reason for text\n"
                    "that cannot be read, an unknown command, parameter or symbol, a number out of range,\n"
                    "a request's answer parameter or text after the end; TypeError when a value's type\n"
                    "is not its parameter's.")
        .def_property_readonly(
            "name", [](const PythonCommand& self) { return self.definition->name; }, "The command's name.")
        .def_property_readonly(
            "is_request", [](const PythonCommand& self) { return self.command.IsRequestDataCommand(); },
            "True for a request-data command, False for a send command.")
        .def_property_readonly(
            "status", [](const PythonCommand& self) { return std::string(self.command.GetStatusAsStringConstant()); },
            "The outcome of the last execution or decoding, the CommandStatus_t name: 'kTLSuccess', 'kTLTimeOut', ...")
        .def_property(
            "conduit_id", [](const PythonCommand& self) { return self.command.GetConduitID(); },
            [](PythonCommand& self, const py::handle& conduitId) {
                // The new id is checked as a 32-bit int before it reaches the command.
                self.command.SetConduitID(IntArgument<std::int32_t>(conduitId, kConduitIdWhat));
            },
            "The id of the conduit that carries the command; 0 (the default): the current conduit.")
        .def("__getitem__", &GetParameter, py::arg("name"), "The value of a set parameter; KeyError when unset.")
        .def("__setitem__", &SetParameter, py::arg("name"), py::arg("value"),
             "Sets a parameter, checked against its definition.")
        .def(
            "__contains__",
            [](const PythonCommand& self, const std::string& name) { return self.command.IsParamSet(name.c_str()); },
            py::arg("name"), "True when the parameter is set.")
        .def(
            "__iter__", [](const PythonCommand& self) { return py::iter(py::cast(SetParameterNames(self))); },
            "The names of the set parameters.")
        .def(
            "__len__", [](const PythonCommand& self) { return SetParameterNames(self).size(); },
            "How many parameters are set.")
        .def("keys", &SetParameterNames, "The names of the set parameters, in the definition's order.")
        .def(
            "values",
            [](const PythonCommand& self) {
                // Values follow the order of keys().
                py::list values;
                for (const std::string& name : SetParameterNames(self)) {
                    values.append(GetParameter(self, name));
                }
                return values;
            },
            "The values of the set parameters.")
        .def("items", &Items, "(name, value) pairs of the set parameters.")
        .def(
            "get",
            [](const PythonCommand& self, const std::string& name, py::object fallback) {
                // IsParamSet is checked first so an unset name yields the fallback instead of
                // GetParameter's KeyError.
                return self.command.IsParamSet(name.c_str()) ? GetParameter(self, name) : fallback;
            },
            py::arg("name"), py::arg("default") = py::none(), "The value of a parameter, or default when unset.")
        .def(
            "clear", [](PythonCommand& self) { self.command.ClearParameters(); }, "Unsets every parameter.")
        .def("__repr__", &Representation)
        .def("__str__", &ShownText,
             "The parsable text for reading, e.g. 'tarn send SampleRate SampleRate SYMBOL SR_48000Hz . ;':\n"
             "bytes that are no UTF-8 escaped, a long text cut short (text holds all of it).")
        .def_property_readonly(
            "text", [](const PythonCommand& self) { return TextString(CommandText(self.command)); },
            "The whole parsable text, which parse reads back: bytes that are no UTF-8 as lone\n"
            "surrogates (encode('utf-8', 'surrogateescape') gives the exact bytes).");
    // Registering Command as a virtual subclass makes isinstance(cmd, Mapping) true without
    // inheriting. Mapping's mixin methods do not come with it, so the class supplies keys, values,
    // items and get itself.
    py::module_::import("collections.abc").attr("Mapping").attr("register")(command);
}

} // namespace

void BindCommand(py::module_& module)
{
    BindCommandClass(module);
    // A kind outside 'tarn', 'diag' and 'meta' raises ValueError before any name is listed.
    module.def("commands", &Commands, py::arg("kind") = py::none(),
               "The names of the defined commands in ascending order; kind 'tarn', 'diag' or 'meta'\n"
               "keeps only the commands of that kind.");
    module.def("describe", &Describe, py::arg("name"),
               "The definition of a command as a dict: name, kind, source_file, parameters (each a\n"
               "dict of name, type and request_data), symbols (name to value), variable_length,\n"
               "timeout_ms, and major/minor/function (tarn), opcode (diag) or start/repeat/stop (meta).\n"
               "KeyError for an unknown command.");
}

} // namespace TarnLinkPython
