/*
 * Builds tarnlink.Command values: each PythonCommand pairs a TarnCommand with its dictionary
 * definition, which is cached by name until ForgetDefinitions. Setting a parameter finds it in the
 * definition, then chooses by its type name between a byte stream, a symbol and a number, whose
 * range is checked against the C++ type that the parameter type table gives. Parsing reads a
 * statement with the library's own reader, refuses trailing text and mismatched types, then
 * rebuilds the command through MakeCommand so the same checks apply, and compares written text
 * lengths to catch parameters the definition lacks. The text helpers turn Python str or bytes into
 * byte strings and back.
 */
#include "python_command.h"

#include <limits>
#include <map>
#include <sstream>
#include <type_traits>
#include <typeinfo>

#include "library_access.h"
#include "command/statement_head.h"
#include "packet_bytes.h"
#include "path_argument.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnLimits.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// The definition's name of the byte stream type, from the library's table of parameter types.
#define TARNLINK_BYTES_TYPE(Id, keyword, CppType, dumpName) constexpr char kByteStreamType[] = keyword;
#include "dictionary/parameter_type_table.h"

constexpr char kTakesCommand[] = " takes a tarnlink.Command, not ";
constexpr char kUnknownCommand[] = "no command of this name is defined: ";
constexpr char kNoSuchParameter[] = " has no parameter ";
constexpr char kItsParameters[] = " (its parameters: ";
constexpr char kNotSet[] = " is not set";
constexpr char kNotASymbol[] = " is not a symbol of ";
constexpr char kItsSymbols[] = " (its symbols: ";
constexpr char kNoSymbols[] = " (it has no symbols)";
constexpr char kGiveNumber[] = ": give an int or a symbol's name (str), not ";
constexpr char kOutside[] = " is outside ";
constexpr char kNotRequestData[] = " is answered by the hardware; a request gives only its request-data parameters";
constexpr char kBadDirection[] = "a command text begins with 'send' or 'request', not ";
constexpr char kUnreadableText[] = "the command text has a value that cannot be read or no closing '.'";
constexpr char kTextTypeMismatch[] = " in the command text is not of that type";
constexpr char kTrailingText[] = "the command text goes on after its closing '.' and ';'";
constexpr char kUnknownParameterInText[] = "the command text sets a parameter that is not one of ";
constexpr char kInStatement[] = ", in ";
// Python codec error handlers: backslashreplace for text shown in messages, surrogateescape for
// text that must go back to the same bytes.
constexpr char kUndecodable[] = "backslashreplace";
constexpr char kTextEncoding[] = "utf-8";
constexpr char kByteEscapes[] = "surrogateescape";
constexpr char kStatementWhat[] = "the command text";
constexpr char kStatementEnd = ';';
// A statement longer than this many bytes is cut and shown with "..." in error messages.
constexpr std::size_t kShownStatementLength = 120;
// One more than the longest symbol, for the terminating NUL that GetParamSetSymbol writes.
constexpr std::size_t kSymbolBufferSize = TarnLink::kMaxSymbolLength + 1;
constexpr char kCommandNameWhat[] = "a command name";
constexpr char kSymbolWhat[] = "a symbol";

// Cache of definitions by command name; the shared_ptr lets a command keep its definition after
// ForgetDefinitions clears the map.
std::map<std::string, std::shared_ptr<const TarnLink::CommandInfo>> definitions;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

template <class Item, class Name>
std::string JoinNames(const std::vector<Item>& items, Name name)
{
    std::string joined;
    for (const Item& item : items) {
        // The separator goes only between items: {"a", "b"} gives "a, b", and an empty vector
        // gives "".
        joined += (joined.empty() ? "" : ", ") + name(item);
    }
    return joined;
}

// "HostChannel of AudioHostChanMute is UINT8", the start of a value's message.
std::string Subject(const PythonCommand& command, const TarnLink::ParameterInfo& parameter)
{
    return parameter.name + " of " + command.definition->name + " is " + parameter.typeName;
}

// Linear scan over the definition; the KeyError for an unknown name lists every parameter the
// command has.
const TarnLink::ParameterInfo& FindParameter(const PythonCommand& command, const std::string& name)
{
    for (const TarnLink::ParameterInfo& parameter : command.definition->parameters) {
        if (parameter.name == name) {
            return parameter;
        }
    }
    throw py::key_error(command.definition->name + kNoSuchParameter + Quoted(name) + kItsParameters +
                        JoinNames(command.definition->parameters,
                                  [](const TarnLink::ParameterInfo& parameter) { return parameter.name; }) +
                        ")");
}

// Signed types: PyLong_AsLongLongAndOverflow flags values beyond long long in overflow without
// raising, then the value is checked against the type's range. Unsigned types:
// PyLong_AsUnsignedLongLong raises OverflowError for negatives or huge values, which is cleared
// before the ValueError. Example: 300 for a uint8_t passes the conversion, fails 300 <= 255, and
// gives "... 300 is outside 0..255".
template <class Number>
Number CheckedNumber(const py::int_& value, const PythonCommand& command, const TarnLink::ParameterInfo& parameter)
{
    using Limits = std::numeric_limits<Number>;
    int overflow = 0;
    if constexpr (std::is_signed_v<Number>) {
        const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        if (overflow == 0 && number >= Limits::min() && number <= Limits::max()) {
            return static_cast<Number>(number);
        }
    } else {
        const unsigned long long number = PyLong_AsUnsignedLongLong(value.ptr());
        if (!PyErr_Occurred() && number <= Limits::max()) {
            return static_cast<Number>(number);
        }
        PyErr_Clear();
    }
    // Unary plus promotes char-sized limits to int, so to_string prints -128 rather than a
    // character.
    throw py::value_error(Subject(command, parameter) + ": " + py::repr(value).cast<std::string>() + kOutside +
                          std::to_string(+Limits::min()) + ".." + std::to_string(+Limits::max()));
}

void SetSymbol(PythonCommand& command, const TarnLink::ParameterInfo& parameter, const std::string& symbol)
{
    // Refused before c_str(), since a NUL would cut the symbol short for the library.
    WithoutNul(symbol, kSymbolWhat);
    // The value is not used: the lookup only checks that the symbol exists for this command.
    std::int32_t ignored = 0;
    if (!TarnLink::TarnCommandFactory::GetCommandSymbolicConstantValue(command.definition->name.c_str(), symbol.c_str(),
                                                                       &ignored)) {
        const std::vector<TarnLink::SymbolInfo>& symbols = command.definition->symbols;
        // The message lists the command's symbols, or says that it has none.
        throw py::value_error(Quoted(symbol) + kNotASymbol + command.definition->name +
                              (symbols.empty() ? std::string(kNoSymbols)
                                               : kItsSymbols + JoinNames(symbols, [](const TarnLink::SymbolInfo& item) {
                                                     return item.name;
                                                 }) + ")"));
    }
    command.command.SetParamBySymbol(parameter.name.c_str(), symbol.c_str());
}

void SetByteStream(PythonCommand& command, const TarnLink::ParameterInfo& parameter, py::handle value)
{
    // BytesOf takes the subject text for its own error message, such as a TypeError naming the
    // parameter.
    const std::string data = BytesOf(value, Subject(command, parameter));
    command.command.SetParamByteStream(parameter.name.c_str(), data.data(), data.size());
}

void SetNumber(PythonCommand& command, const TarnLink::ParameterInfo& parameter, py::handle value)
{
    // PyIndex_Check accepts int and anything with __index__, so bool and int-like objects pass;
    // str does not reach this point, since SetParameter routes it to SetSymbol.
    if (!PyIndex_Check(value.ptr())) {
        throw py::type_error(Subject(command, parameter) + kGiveNumber +
                             py::type::of(value).attr("__name__").cast<std::string>());
    }
    // PyNumber_Index returns a new reference, which is stolen; null means a Python error is
    // already set and is raised as it stands.
    const auto number = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    const char* name = parameter.name.c_str();
// The table expands into one type-name comparison per integer type, each calling the SetParam
// function of that type with a value range-checked for that C++ type.
#define TARNLINK_INTEGER_TYPE(Id, keyword, size, CppType, dumpName)                             \
    if (parameter.typeName == keyword) {                                                        \
        command.command.SetParam##Id(name, CheckedNumber<CppType>(number, command, parameter)); \
        return;                                                                                 \
    }
#include "dictionary/parameter_type_table.h"
}

// The stored value as its definition's type; throws bad_cast when another type is stored.
py::object StoredValue(const TarnLink::TarnCommand& command, const TarnLink::ParameterInfo& parameter)
{
    const char* name = parameter.name.c_str();
    // A parameter set by symbol reads back as the symbol's name, whatever its definition's type.
    if (command.IsParamSetBySymbol(name)) {
        char symbol[kSymbolBufferSize] = {};
        command.GetParamSetSymbol(name, symbol, sizeof(symbol));
        return py::str(symbol);
    }
// One getter per integer type of the table; the getter of a type other than the stored one throws
// bad_cast, as the function's comment states.
#define TARNLINK_INTEGER_TYPE(Id, keyword, size, CppType, dumpName) \
    if (parameter.typeName == keyword) {                            \
        CppType number{};                                           \
        command.GetParam##Id(name, number);                         \
        return py::int_(number);                                    \
    }
#include "dictionary/parameter_type_table.h"
    // The byte stream case: the length is read first and the buffer sized to it before the data is
    // copied.
    std::size_t length = 0;
    command.GetParamByteStreamLength(name, &length);
    std::string data(length, '\0');
    command.GetParamByteStream(name, data.data(), data.size(), &length);
    return py::bytes(data);
}

// Parsed text may give a parameter another type than its definition's.
void CheckParsedTypes(const PythonCommand& command)
{
    for (const TarnLink::ParameterInfo& parameter : command.definition->parameters) {
        // SetParameter never puts a symbol on a byte stream parameter, so parsed text that does is
        // treated as a type mismatch.
        const bool symbolForBytes =
            parameter.typeName == kByteStreamType && command.command.IsParamSetBySymbol(parameter.name.c_str());
        bool readable = !symbolForBytes;
        try {
            // Each set parameter is read back only to provoke bad_cast; the value is thrown away.
            if (readable && command.command.IsParamSet(parameter.name.c_str())) {
                StoredValue(command.command, parameter);
            }
        } catch (const std::bad_cast&) {
            readable = false;
        }
        if (!readable) {
            throw py::type_error(Subject(command, parameter) + kTextTypeMismatch);
        }
    }
}

// A parameter given to a new command: a request takes only its request-data parameters.
void SetGivenParameter(PythonCommand& made, const std::string& name, py::handle value)
{
    // FindParameter also raises KeyError for a name the definition lacks; for a request-data
    // command, a known parameter that is not required for request data is a ValueError.
    if (made.command.IsRequestDataCommand() && !FindParameter(made, name).requiredForRequestData) {
        throw py::value_error(name + " of " + made.definition->name + kNotRequestData);
    }
    SetParameter(made, name, value);
}

// The statement as a message shows it: printable, cut short when long.
std::string ShownStatement(const std::string& text)
{
    // Example: a 200-byte statement is shown as its first 120 bytes plus "...", decoded with
    // backslash escapes and repr-quoted.
    const std::string cut = text.size() > kShownStatementLength ? text.substr(0, kShownStatementLength) + "..." : text;
    return py::repr(ReadableText(cut)).cast<std::string>();
}

// Reads the statement as the library does, then checks it as Command() does.
PythonCommand ParseStrictly(const std::string& text)
{
    std::istringstream in(text);
    TarnLink::TarnCommand parsed;
    std::string word;
    // On failure, word holds what was read in place of 'send' or 'request', and the message quotes
    // it.
    if (!TarnLinkPrivate::ReadStatementHead(in, parsed, word)) {
        throw py::value_error(kBadDirection + Quoted(word));
    }
    parsed.Parse(in);
    // A failed stream after Parse means a value could not be read or the closing '.' was missing.
    if (in.fail()) {
        throw py::value_error(kUnreadableText);
    }
    in >> std::ws;
    // One ';' is optional after the '.'; anything besides whitespace after it is trailing text.
    if (in.peek() == kStatementEnd) {
        in.get();
        in >> std::ws;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        throw py::value_error(kTrailingText);
    }
    // FindDefinition raises KeyError for an unknown command, which ParseCommand turns into a
    // ValueError.
    PythonCommand command{parsed, FindDefinition(parsed.GetCommandName())};
    CheckParsedTypes(command);
    // Set again through the checks of Command(): symbols, request-data
    // parameters; what the text set beyond the definition shows as a
    // difference of the two texts.
    PythonCommand checked = MakeCommand(command.definition->name, parsed.IsRequestDataCommand(), py::kwargs());
    // Each parameter goes through GetParameter and SetGivenParameter, so that range, symbol and
    // request-data checks run as they do for Command().
    for (const std::string& name : SetParameterNames(command)) {
        SetGivenParameter(checked, name, GetParameter(command, name));
    }
    // The checked command holds those of the parsed one's parameters that
    // the definition has, each written alike: a longer text holds more.
    TarnLink::TarnCommand parsedAsSend(parsed);
    TarnLink::TarnCommand checkedAsSend(checked.command);
    // Both copies are turned into send commands so that both are written the same way; checked
    // holds only the definition's parameters, so a longer parsed text has parameters beyond the
    // definition.
    parsedAsSend.SetupSendCommand();
    checkedAsSend.SetupSendCommand();
    if (CommandText(parsedAsSend).size() != CommandText(checkedAsSend).size()) {
        throw py::value_error(kUnknownParameterInText + command.definition->name + kItsParameters +
                              JoinNames(command.definition->parameters,
                                        [](const TarnLink::ParameterInfo& parameter) { return parameter.name; }) +
                              ")");
    }
    // The rebuilt command is returned, not the parsed one, so that it holds only what passed the
    // checks.
    return checked;
}

} // namespace

PythonCommand& CommandOf(const py::handle& value, const char* function)
{
    // Checked before the cast, so that the TypeError names both the calling function and the type
    // given.
    if (!py::isinstance<PythonCommand>(value)) {
        throw py::type_error(std::string(function) + kTakesCommand +
                             py::type::of(value).attr("__name__").cast<std::string>());
    }
    return value.cast<PythonCommand&>();
}

std::shared_ptr<const TarnLink::CommandInfo> FindDefinition(const std::string& name)
{
    // The library must be loaded even when the name is cached, and a NUL in the name is refused
    // before the lookup.
    RequireLoadedLibrary();
    WithoutNul(name, kCommandNameWhat);
    const auto found = definitions.find(name);
    if (found != definitions.end()) {
        return found->second;
    }
    // On a miss the dictionary is asked; only a definition found is cached, so an unknown name is
    // asked again each time.
    auto definition = std::make_shared<TarnLink::CommandInfo>();
    if (!TarnLink::TarnDictionary::GetCommandInfo(name.c_str(), definition.get())) {
        throw py::key_error(kUnknownCommand + Quoted(name));
    }
    definitions.emplace(name, definition);
    return definition;
}

// Commands already made keep their definitions through their own shared_ptr; only later lookups
// ask the dictionary again.
void ForgetDefinitions() { definitions.clear(); }

PythonCommand MakeCommand(const std::string& name, bool request, const py::kwargs& parameters)
{
    // The request-data setup comes before the parameters, so SetGivenParameter applies the
    // request-data rule to each keyword.
    PythonCommand made{TarnLink::TarnCommand(name.c_str()), FindDefinition(name)};
    if (request) {
        made.command.SetupRequestDataCommand();
    }
    for (const auto& item : parameters) {
        SetGivenParameter(made, item.first.cast<std::string>(), item.second);
    }
    return made;
}

PythonCommand ParseCommand(const py::handle& statement)
{
    const std::string text = TextBytes(statement);
    // The shown statement is built before parsing, so that every error below can name it.
    const std::string where = kInStatement + ShownStatement(text);
    try {
        return ParseStrictly(text);
    } catch (const py::type_error& error) {
        // A type mismatch stays a TypeError; every other builtin exception, KeyError included,
        // becomes a ValueError, each with the statement appended.
        throw py::type_error(error.what() + where);
    } catch (const py::builtin_exception& error) {
        // Unknown commands and parameters too: the text is what is wrong.
        throw py::value_error(error.what() + where);
    }
}

PythonCommand CopyCommand(const TarnLink::TarnCommand& command)
{
    // The definition is looked up by the copied command's name, so this raises KeyError when no
    // definition of that name is loaded.
    return PythonCommand{command, FindDefinition(command.GetCommandName())};
}

void SetParameter(PythonCommand& command, const std::string& name, py::handle value)
{
    const TarnLink::ParameterInfo& parameter = FindParameter(command, name);
    // The byte stream check comes first, so a str given for a byte stream goes to BytesOf and not
    // to the symbol lookup; any other str is a symbol and anything else must be a number.
    if (parameter.typeName == kByteStreamType) {
        SetByteStream(command, parameter, value);
    } else if (PyUnicode_Check(value.ptr())) {
        SetSymbol(command, parameter, value.cast<std::string>());
    } else {
        SetNumber(command, parameter, value);
    }
}

py::object GetParameter(const PythonCommand& command, const std::string& name)
{
    const TarnLink::ParameterInfo& parameter = FindParameter(command, name);
    // An unknown name already raised KeyError with the parameter list in FindParameter; a known
    // but unset one raises this shorter KeyError.
    if (!command.command.IsParamSet(name.c_str())) {
        throw py::key_error(name + " of " + command.definition->name + kNotSet);
    }
    return StoredValue(command.command, parameter);
}

std::vector<std::string> SetParameterNames(const PythonCommand& command)
{
    std::vector<std::string> names;
    // Walks the definition rather than the command, which gives the names in the definition's
    // order.
    for (const TarnLink::ParameterInfo& parameter : command.definition->parameters) {
        if (command.command.IsParamSet(parameter.name.c_str())) {
            names.push_back(parameter.name);
        }
    }
    return names;
}

std::string TextBytes(const py::handle& text)
{
    if (PyUnicode_Check(text.ptr())) {
        // A str is encoded to UTF-8 with surrogateescape, so lone surrogates from undecodable
        // bytes return to the original bytes; anything else goes through BytesOf.
        return py::reinterpret_borrow<py::str>(text).attr("encode")(kTextEncoding, kByteEscapes).cast<std::string>();
    }
    return BytesOf(text, kStatementWhat);
}

py::str ReadableText(const std::string& bytes)
{
    // backslashreplace turns any byte that is not UTF-8 into an escape, so decoding here does not
    // fail on invalid input.
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), kUndecodable));
}

py::str TextString(const std::string& bytes)
{
    // The inverse of TextBytes: undecodable bytes become lone surrogates, so encoding with
    // surrogateescape gives the same bytes back.
    return py::reinterpret_steal<py::str>(
        PyUnicode_Decode(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), kTextEncoding, kByteEscapes));
}

std::string CommandText(const TarnLink::TarnCommand& command)
{
    std::ostringstream text;
    command.WriteParsable(text);
    const std::string written = text.str();
    // Leading newlines that WriteParsable writes are dropped, so the text begins with the
    // statement itself.
    return written.substr(written.find_first_not_of('\n'));
}

} // namespace TarnLinkPython
